#pragma once
// LocalizedText: keeps the Text on its object showing a term in the current language, and
// shows it again whenever the language changes (or the table is replaced) while it is
// enabled. Enabling it also refreshes it, so a screen that was hidden during a change catches
// up when shown. A term with a value in it ("Stage {0}") shows the value the game gives it
// with SetArgument.

#include <string>

#include "engine/core/Component.h"
#include "engine/i18n/Localization.h"

namespace engine {

class LocalizedText final : public Behaviour, public LanguageListener {
public:
    const std::string& Term() const { return term_; }
    void SetTerm(std::string term);
    const std::string& Argument() const { return argument_; }
    // Fills "{0}" of the translation, now (shown or not) and at every later change of language.
    void SetArgument(std::string argument);

    // Writes the translation into the Text now.
    void Refresh();

    ~LocalizedText() override;

    void OnLanguageChanged() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

private:
    std::string term_;
    std::string argument_;
    bool reportedNoText_ = false;
};

}  // namespace engine
