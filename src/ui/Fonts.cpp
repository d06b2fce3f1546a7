#include "ui/Fonts.h"

#include <QFont>
#include <QStringList>

using namespace Qt::StringLiterals;

void RegisterFontSubstitutes() {
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s, QStringList{u"IPAPGothic"_s, u"IPAGothic"_s});
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s, QStringList{u"IPAGothic"_s});
    QFont::insertSubstitutions(u"ＭＳ Ｐ明朝"_s, QStringList{u"IPAPMincho"_s, u"IPAMincho"_s});
    QFont::insertSubstitutions(u"ＭＳ 明朝"_s, QStringList{u"IPAMincho"_s});
}
