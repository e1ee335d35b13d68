// The page's optional script, served as /page.js: with it the page designs as its fields change;
// without it (scripts off, an old browser) the page works as a plain form.
#pragma once

#include <string_view>

namespace trafo::web {

std::string_view PageScript();

}  // namespace trafo::web
