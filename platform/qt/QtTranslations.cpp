/*
 * Swaps the translator that Qt looks its own texts up in, holding at most one: the old one is
 * taken out first, so when no file loads, Qt's built-in texts show.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "Translation.h"

void QtTranslations::Load()
{
  if (fTranslator != nullptr) {
    QCoreApplication::removeTranslator(fTranslator.get());
    fTranslator.reset();
  }
  const std::string language = InterfaceLanguage();
  if (language.empty())
    return;
  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QString::fromStdString("qtbase_" + language),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator.get());
    fTranslator = std::move(translator);
  }
}

QtTranslations::~QtTranslations()
{
  // Once the application object is gone there is nothing to remove it from.
  if (fTranslator != nullptr && QCoreApplication::instance() != nullptr)
    QCoreApplication::removeTranslator(fTranslator.get());
}
