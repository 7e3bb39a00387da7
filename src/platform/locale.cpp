#include "platform/locale.h"

#include <SDL2/SDL_locale.h>

#include <cstdlib>

namespace rw {

// The selected locale starts as the system's, as a localisation layer does on a phone.
Device::Device() : selected_(0), deviceLanguage_(DetectFromEnvironment()) {
    if (deviceLanguage_ == "Portuguese") selected_ = 1;
}

void Device::SelectLocale(int index) {
    if (index >= 0 && index < static_cast<int>(locales_.size())) selected_ = index;
}

std::string Device::LanguageFromLocaleCodes(const std::vector<std::string>& codes) {
    for (const auto& c : codes) {
        if (c.size() < 2) continue;
        const std::string lang = c.substr(0, 2);
        if (lang == "en") return "English";
        if (lang == "pt") return "Portuguese";
        if (lang != "C" && c != "POSIX") return "Unknown";
    }
    return "Unknown";
}

std::string Device::DetectFromEnvironment() {
    // LANGUAGE may list several ("pt_BR:en"); then LC_ALL, LC_MESSAGES and LANG.
    std::vector<std::string> codes;
    // SDL asks the system first (it needs no initialisation for this).
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = list; l->language; ++l) codes.emplace_back(l->language);
        SDL_free(list);
        if (!codes.empty()) return LanguageFromLocaleCodes(codes);
    }
    if (const char* l = std::getenv("LANGUAGE"); l && *l) {
        std::string s = l;
        std::size_t start = 0;
        while (start <= s.size()) {
            const std::size_t end = s.find(':', start);
            codes.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) codes.emplace_back(v);
    return LanguageFromLocaleCodes(codes);
}

}  // namespace rw
