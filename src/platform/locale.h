// Locale and device services: the game's locales (entry 0 English, entry 1 Portuguese), the
// selected locale, the device language, screen orientation and resolution, quitting.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rw {

struct LocaleInfo {
    std::string code;  // "en", "pt"
    std::string name;  // "English", "Portuguese"
};

class Device {
  public:
    Device();

    const std::vector<LocaleInfo>& AvailableLocales() const { return locales_; }
    int SelectedLocale() const { return selected_; }
    void SelectLocale(int index);  // ignored when out of range
    // The localisation layer is ready at once here; kept for the callers that wait on it.
    bool LocalizationReady() const { return true; }

    // "English", "Portuguese" or "Unknown", from the system's preferred locales.
    std::string DeviceLanguage() const { return deviceLanguage_; }
    void SetDeviceLanguage(const std::string& language) { deviceLanguage_ = language; }
    // Reads the preferred locales: SDL's list when the SDL back end provides it, then LANG.
    static std::string LanguageFromLocaleCodes(const std::vector<std::string>& codes);
    static std::string DetectFromEnvironment();

    std::string dataFolder;
    // Screen requests from the game (honoured by the SDL back end).
    bool landscape = true;
    int requestedWidth = 1920;
    int requestedHeight = 1080;
    bool requestedFullscreen = false;
    // The player asked for a window (--windowed): the game's own screen requests keep to it.
    bool keepWindowed = false;
    bool quitRequested = false;
    void Quit() { quitRequested = true; }
    // How a watched replay went, told to whoever asked for it once the game is back.
    struct WatchedReplay {
        bool toEnd = false;    // played to its recorded end (else the player left it)
        double seconds = 0.0;  // of the run, when it stopped
        long divergedAt = -1;  // the first frame that went another way than the recording
        std::string error;     // it could not play after all (nothing else is set)
    };
    // Plays a recorded battle run in the game's own window, once the frame that asks has ended;
    // the game the player was in waits, untouched, and carries on where it was, and `done` is
    // called then. The game's front end sets it (a game without a window has none). False with
    // one line in `error` when the replay cannot start.
    std::function<bool(const std::string& replay, std::function<void(const WatchedReplay&)> done,
                       std::string& error)>
        watchReplay;

  private:
    std::vector<LocaleInfo> locales_{{"en", "English"}, {"pt", "Portuguese"}};
    int selected_ = 0;
    std::string deviceLanguage_;
};

}  // namespace rw
