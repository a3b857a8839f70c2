// The addresses of the product's web pages, settings of this build.
#include "viewer/model/options.h"

namespace {
constexpr wchar_t kEnglishPage[] = L"https://brisvane.example/valdrin/";
constexpr wchar_t kChinesePage[] = L"https://brisvane.example/valdrin/zh/";
} // namespace

std::wstring Options::GetWebPageUrl() const
{
    return language == 1 || language == 2 ? kChinesePage : kEnglishPage;
}
