#pragma once
#include <wx/wx.h>
#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
