// Qt's own texts (the print and file dialogs, the standard buttons) in the language the
// kit's interface speaks (Translation.h), from Qt's translations (qtbase_<lang>.qm).
#pragma once

#include <QTranslator>
#include <memory>

class QtTranslations {
public:
  // Installs the translations of the interface's language, or none for English; called
  // again it takes the language as it is now.
  void Load();
  ~QtTranslations();

private:
  std::unique_ptr<QTranslator> fTranslator;
};
