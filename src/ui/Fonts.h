// The fonts the data name ("ＭＳ Ｐゴシック" and its kin) stand for the IPA fonts here, so the
// names stay as the files store them.
#pragma once

void RegisterFontSubstitutes();
