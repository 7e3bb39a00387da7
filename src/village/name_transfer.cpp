#include "village/name_transfer.h"

#include "core/general_game_manager.h"
#include "platform/engine.h"

namespace rw {

RW_COMPONENT(NameTransfer) {
    RW_FIELD(gm);
    RW_FIELD(inputPanel);
    RW_FIELD(name_);
    RW_FIELD(inputField);
    RW_FIELD(textDisplay);
    RW_FIELD(hintText);
    RW_OP(ShowInputPanel);
    RW_OP(StoreName);
}

namespace {

// The portal button that the naming keeps shut until a name is given.
constexpr const char* kPortalButton = "portal (1)";

// Bytes of a multi-byte UTF-8 character are 0x80 or above and match none of these, so trimming
// cannot cut a character in half.
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// For "  Bo " the two loops stop at first = 2 and last = 4, which leaves "Bo". Text of white space
// alone makes them meet and gives an empty name.
std::string NameTransfer::CleanName(const std::string& typed) {
    std::size_t first = 0, last = typed.size();
    while (first < last && IsSpace(static_cast<unsigned char>(typed[first]))) ++first;
    while (last > first && IsSpace(static_cast<unsigned char>(typed[last - 1]))) --last;
    const std::string name = typed.substr(first, last - first);
    if (name.empty()) return "";
    // CleanUtf8 keeps printable, well-formed text only: anything it drops makes the name unusable.
    if (ui::CleanUtf8(name) != name) return "";
    // The limit counts characters, not bytes, so accented letters cost no more than plain ones.
    if (ui::Utf8Length(name) > static_cast<std::size_t>(kLongestName)) return "";
    return name;
}

namespace {
constexpr const char* kPadNameEn = "Hero";
constexpr const char* kPadNamePt = "Herói";
}  // namespace

void NameTransfer::Start() {
    gm = GeneralGameManager::gmmInstance;
    if (inputPanel) inputPanel->SetActive(false);
}

// The grandparent is tried first; the search up the parents covers a text input that is nested
// differently.
ui::InputField* NameTransfer::TextInput() const {
    if (!inputField) return nullptr;
    if (GameObject* parent = inputField->parent())
        if (GameObject* grand = parent->parent())
            if (auto* field = grand->GetComponent<ui::InputField>()) return field;
    return inputField->GetComponentInParent<ui::InputField>();
}

// The button is found by its object name, so renaming that object in the scene breaks the link
// without an error.
void NameTransfer::SetPortalUsable(bool usable) {
    for (const auto& o : engine().objects())
        if (o->name == kPortalButton && !o->destroying())
            if (auto* button = o->GetComponent<ui::Button>()) button->SetInteractable(usable);
}

void NameTransfer::ShowInputPanel() {
    if (inputPanel) inputPanel->SetActive(true);
    if (hintText) hintText->SetText("");
    SetPortalUsable(false);
    if (ui::InputField* field = TextInput()) {
        // A hero named before (the game closed between the naming and the first run, so the story
        // comes again) keeps the name: the box offers it, and Return takes it as it is.
        if (field->text.empty() && gm && !gm->name.empty()) field->SetText(gm->name);
        field->ActivateInputField();
    }
}

// A name never begins with white space: the Spaces that hurried the story to its end must not
// land in the box ahead of the name.
void NameTransfer::Update() {
    ui::InputField* field = TextInput();
    if (!field || field->text.empty() || !IsSpace(static_cast<unsigned char>(field->text.front()))) return;
    std::size_t first = 0;
    while (first < field->text.size() && IsSpace(static_cast<unsigned char>(field->text[first]))) ++first;
    field->SetText(field->text.substr(first));
}

void NameTransfer::StoreName() {
    ui::InputField* field = TextInput();
    name_ = field ? field->text : "";
    if (textDisplay) textDisplay->SetText(name_);
    std::string name = CleanName(name_);
    // A controller has no letters to type: its A on an empty box takes the hero's plain name,
    // shown in the box, rather than a refusal the player cannot answer.
    if (name.empty() && engine().input.GetKeyDown(Key::Confirm)) {
        name = (gm && gm->systemLanguage == 1) ? kPadNamePt : kPadNameEn;
        if (field) field->SetText(name);
    }
    if (name.empty()) {
        // Refused: the panel stays open, says why, and the box takes the keys again.
        if (hintText) {
            const bool pt = gm && gm->systemLanguage == 1;
            const bool blank = CleanName(name_ + "x") == "x";
            hintText->SetText(
                blank ? (pt ? "Seu herói precisa de um nome." : "Your hero needs a name.")
                      : (pt ? "Escolha um nome de 1 a 20 letras." : "Choose a name of 1 to 20 letters."));
        }
        if (field) field->ActivateInputField();
        return;
    }
    name_ = name;
    if (textDisplay) textDisplay->SetText(name_);
    if (gm) {
        gm->name = name_;
        gm->enteredPortal = true;
    }
    if (inputPanel) inputPanel->SetActive(false);
    SetPortalUsable(true);
}

}  // namespace rw
