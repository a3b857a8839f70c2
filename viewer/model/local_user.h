#pragma once
// What a new game against GNU Go records about the user and the time.
#include <ctime>
#include <string>

// The full name of the user's account entry (up to its first ','), else the login name; at most
// 255 characters; "I" when neither can be read.
std::wstring GetWindowsUserName();

// The local time now.
std::tm LocalTimeNow();

// "YYYY-MM-DD hh:mm:ss".
std::wstring FormatDateTime(const std::tm& time);
