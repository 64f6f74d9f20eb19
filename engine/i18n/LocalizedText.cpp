/*
 * Every change of term, argument or language ends in Refresh, which hands the translation to the
 * Text on the same object. OnEnable and OnDisable bracket the subscription to Localization.
 */
#include "engine/i18n/LocalizedText.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace engine {

// Localization must not keep a pointer to a destroyed listener.
LocalizedText::~LocalizedText() {
    Localization::RemoveListener(this);
}

void LocalizedText::Fields(FieldVisitor& f) {
    f.Field("term", term_);
}

void LocalizedText::SetTerm(std::string term) {
    term_ = std::move(term);
    // While disabled the new term is only stored; OnEnable shows it later.
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::SetArgument(std::string argument) {
    argument_ = std::move(argument);
    // Hidden texts too: whoever reads the Text sees the value at once.
    Refresh();
}

void LocalizedText::Refresh() {
    if (term_.empty()) return;  // not set up yet
    Text* text = GetComponent<Text>();
    if (!text) {
        // Refresh runs repeatedly, so the missing Text is logged once per component.
        if (!reportedNoText_) {
            reportedNoText_ = true;
            LogError("LocalizedText %s: no Text on the object to show \"%s\" in",
                     gameObject->Path().c_str(), term_.c_str());
        }
        return;
    }
    text->SetText(Localization::Translate(term_, argument_));
}

void LocalizedText::OnEnable() {
    Localization::AddListener(this);
    Refresh();
}

void LocalizedText::OnDisable() {
    Localization::RemoveListener(this);
}

}  // namespace engine
