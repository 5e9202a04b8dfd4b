/*
 * Reads the text list of DX entities into entities with their prefixes, collecting problems
 * instead of stopping at the first. The parser goes line by line and is in one of two states:
 * looking for an entity's header, or gathering its prefix lines until a ";". The prefixes are
 * joined into one text first and split at commas only when the entity ends, so an entity may span
 * many lines. A bad prefix costs only itself, and the rest of its entity is kept.
 */
#include "tools/cty_dat.h"

#include "platform/text.h"

namespace kelvo {
namespace {

// Reads "text(cq)[itu]<lat/lon>{cont}~utc~" in any order of the overrides.
bool ParsePrefix(std::string_view token, CtyPrefix& out) {
  // The "=" must go before the text is cut out, or it would become part of the call.
  if (!token.empty() && token.front() == '=') {
    out.exactCall = true;
    token.remove_prefix(1);
  }
  // Without overrides this is npos; substr then takes the whole token and the loop below doesn't
  // run. For example, "K1ABC(4)[8]" gives the text "K1ABC", CQ zone "4" and ITU zone "8".
  std::size_t end = token.find_first_of("([<{~");
  out.text = std::string(Trim(token.substr(0, end)));
  if (out.text.empty()) return false;
  while (end != std::string_view::npos && end < token.size()) {
    char open = token[end];
    char close = open == '('   ? ')'
                 : open == '[' ? ']'
                 : open == '<' ? '>'
                 : open == '{' ? '}'
                               : '~';
    // Starts one character further on because "~" both opens and closes its override and would
    // otherwise find itself.
    std::size_t stop = token.find(close, end + 1);
    if (stop == std::string_view::npos) return false;
    std::string value(Trim(token.substr(end + 1, stop - end - 1)));
    switch (open) {
      case '(':
        out.cqZone = value;
        break;
      case '[':
        out.ituZone = value;
        break;
      case '{':
        out.continent = value;
        break;
      case '~':
        break;  // UTC offsets are not kept in the country list
      case '<': {
        std::size_t slash = value.find('/');
        if (slash == std::string::npos) return false;
        out.latitude = std::string(Trim(std::string_view(value).substr(0, slash)));
        out.longitude = std::string(Trim(std::string_view(value).substr(slash + 1)));
        break;
      }
    }
    end = token.find_first_of("([<{~", stop + 1);
  }
  return true;
}

// Each of the eight fields must end in a colon, the last one too; anything after the eighth colon
// is ignored. An entity without a name is refused.
bool ParseHeader(std::string_view line, CtyEntity& e) {
  std::string_view fields[8];
  for (auto& f : fields) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    f = Trim(line.substr(0, colon));
    line.remove_prefix(colon + 1);
  }
  e.name = std::string(fields[0]);
  e.cqZone = std::string(fields[1]);
  e.ituZone = std::string(fields[2]);
  e.continent = std::string(fields[3]);
  e.latitude = std::string(fields[4]);
  e.longitude = std::string(fields[5]);
  e.utcOffset = std::string(fields[6]);
  std::string_view primary = fields[7];
  if (!primary.empty() && primary.front() == '*') {
    e.otherAwardList = true;
    primary.remove_prefix(1);
  }
  if (!e.name.empty() && e.name.front() == '*') {
    e.otherAwardList = true;
    e.name.erase(0, 1);
  }
  e.primaryPrefix = std::string(primary);
  return !e.name.empty();
}

}  // namespace

CtyFile ParseCtyDat(std::string_view text) {
  CtyFile file;
  // Points into file.entities, which could move when the vector grows. That can't happen while it
  // is set, because entities are added only when it is null.
  CtyEntity* current = nullptr;
  std::string aliases;
  int lineNo = 0;
  auto finish = [&]() {
    if (!current) return;
    // A view into `aliases`, so that text may be cleared only after the loop.
    std::string_view rest = aliases;
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      std::string_view token = Trim(rest.substr(0, comma));
      if (!token.empty()) {
        CtyPrefix p;
        if (ParsePrefix(token, p))
          current->prefixes.push_back(std::move(p));
        else
          file.problems.push_back(current->name + ": prefix \"" + std::string(token) + "\"");
      }
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    aliases.clear();
    current = nullptr;
  };
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack its newline. npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++lineNo;
    if (Trim(line).empty()) continue;
    if (!current) {
      CtyEntity e;
      if (!ParseHeader(line, e)) {
        file.problems.push_back("line " + std::to_string(lineNo) + ": not an entity line");
        // The state stays "looking for a header", so the next line is tried as one.
        continue;
      }
      file.entities.push_back(std::move(e));
      current = &file.entities.back();
      continue;
    }
    // Text behind the ";" on the same line is dropped; the next entity must start on a new line.
    std::size_t semi = line.find(';');
    // Lines end in commas; joining with one more keeps tokens apart anyway.
    aliases += line.substr(0, semi);
    aliases += ',';
    if (semi != std::string_view::npos) finish();
  }
  // The text ended inside an entity. It is reported, but the prefixes read so far are still kept.
  if (current) {
    file.problems.push_back(current->name + ": prefix list not ended by \";\"");
    finish();
  }
  return file;
}

}  // namespace kelvo
