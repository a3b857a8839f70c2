#pragma once
#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/wx.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
