/*
 * Resolves an encoding name through a fixed alias table, then runs the bytes through iconv with
 * UTF-8 on one side. Unknown names throw, while failed conversions return no value, so callers
 * must handle both.
 */
#include "engine/text/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace engine {
namespace {

struct Alias {
  const char* name;
  const char* iconvName;
};
// Keys must be lower case, because Lookup lowers the requested name before comparing. Plain
// "utf-16" is given a fixed byte order instead of leaving that choice to iconv.
constexpr Alias kAliases[] = {
    {"utf-8", "UTF-8"},       {"utf8", "UTF-8"},        {"ascii", "ASCII"},
    {"us-ascii", "ASCII"},    {"unicode", "UTF-16LE"},  {"utf-16", "UTF-16LE"},
    {"utf-16le", "UTF-16LE"}, {"utf-16be", "UTF-16BE"}, {"gb2312", "GB2312"},
    {"gbk", "GBK"},           {"gb18030", "GB18030"},   {"iso-8859-1", "ISO-8859-1"},
    {"latin1", "ISO-8859-1"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: passing a negative char to tolower is undefined.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

std::optional<std::string> Convert(const std::string& to, const std::string& from,
                                   std::string_view in) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == iconv_t(-1)) return std::nullopt;
  std::string out;
  std::string buffer(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  bool ok = true;
  // When the buffer fills, iconv reports E2BIG with src and left already advanced, so the loop
  // saves the output and continues from there. Empty input skips the loop and gives an empty
  // string, not a missing value.
  while (left > 0) {
    char* dst = buffer.data();
    size_t room = buffer.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer.data(), size_t(dst - buffer.data()));
    if (r == size_t(-1) && errno != E2BIG) {
      ok = false;  // EILSEQ or EINVAL: not convertible, or cut short
      break;
    }
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> TextEncoding::Lookup(std::string_view name) {
  std::string lower = Lower(name);
  for (const Alias& a : kAliases)
    if (lower == a.name) return std::string(a.iconvName);
  return std::nullopt;
}

std::optional<std::string> TextEncoding::FromUtf8(std::string_view name, std::string_view utf8) {
  auto target = Lookup(name);
  if (!target) throw EncodingError("unknown text encoding \"" + std::string(name) + "\"");
  return Convert(*target, "UTF-8", utf8);
}

std::optional<std::string> TextEncoding::ToUtf8(std::string_view name, std::string_view bytes) {
  auto source = Lookup(name);
  if (!source) throw EncodingError("unknown text encoding \"" + std::string(name) + "\"");
  return Convert("UTF-8", *source, bytes);
}

}  // namespace engine
