/*
 * Reads a property of the tree's first node by row; a tree without nodes gives null or empty text.
 */
#include "viewer/model/record_tree.h"

Property* GameTree::FindRootProperty(int row) const
{
    if (nodes.empty())
        return nullptr;
    return nodes.front()->FindProperty(row);
}

std::wstring GameTree::GetRootPropertyText(int row) const
{
    const Property* property = FindRootProperty(row);
    return property ? property->GetDisplayText() : std::wstring();
}
