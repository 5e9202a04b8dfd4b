/*
 * Lays out a help topic as lines of limited width and records where the cross-references lie.
 * LayoutHelpTopic gathers source lines into paragraphs, SplitWords turns them into words and
 * links, and Wrapper places these on the page. A gap flag travels through the splitting, so that
 * blanks survive between words and across joined lines but none is invented next to a link.
 */
#include "tui/help_layout.h"

#include <algorithm>
#include <cctype>

namespace kelvo::tui {

namespace {

// A piece of a paragraph that wrapping keeps together when it can.
struct Word {
  std::string text;
  HelpContext target = hcNoContext;  // a cross-reference when not 0
  bool gapBefore = false;            // a blank separated it from the previous word
};

// The context of "text:123" when the part after the last colon is a number.
bool SplitLink(const std::string& inner, std::string& shown, HelpContext& target) {
  // The last colon separates, so "a:b:12" shows "a:b". Five digits at most keep std::stoul in
  // range.
  std::size_t colon = inner.rfind(':');
  if (colon == std::string::npos || colon + 1 >= inner.size() || inner.size() - colon - 1 > 5)
    return false;
  for (std::size_t i = colon + 1; i < inner.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(inner[i]))) return false;
  unsigned long v = std::stoul(inner.substr(colon + 1));
  if (v == 0 || v > 0xFFFF) return false;
  shown = inner.substr(0, colon);
  target = static_cast<HelpContext>(v);
  return !shown.empty();
}

// gap is both input and output: a trailing blank is remembered for whatever word comes next, even
// in a later call.
void AddPlain(const std::string& text, std::vector<Word>& words, bool& gap) {
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    words.push_back({cur, hcNoContext, gap});
    gap = false;
    cur.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      flush();
      gap = true;
    } else {
      cur += c;
    }
  }
  flush();
}

// With gap false at the start, "see {Logs:12}." gives "see", the link "Logs" with a gap before it,
// and "." without one. Braces that form no valid link stay in the text as written.
void SplitWords(const std::string& text, std::vector<Word>& words, bool& gap) {
  std::size_t pos = 0;
  std::string plain;
  while (pos < text.size()) {
    if (text[pos] == '{') {
      std::size_t close = text.find('}', pos + 1);
      std::string shown;
      HelpContext target = hcNoContext;
      if (close != std::string::npos &&
          SplitLink(text.substr(pos + 1, close - pos - 1), shown, target)) {
        AddPlain(plain, words, gap);
        plain.clear();
        // The shown text stays one word even with blanks inside, so it moves to the next line as a
        // whole if it can.
        words.push_back({shown, target, gap});
        gap = false;
        pos = close + 1;
        continue;
      }
    }
    plain += text[pos++];
  }
  AddPlain(plain, words, gap);
}

// Between steps col_ equals the length of the page's last line, so link positions can be taken
// from it directly.
class Wrapper {
 public:
  Wrapper(HelpPage& page, int width) : page_(page), width_(std::max(1, width)) {}

  void Paragraph(const std::vector<Word>& words, int indent) {
    // Half the width at most goes to the indent, which leaves at least one column for text and
    // lets the cutting loop advance.
    indent = std::min(indent, width_ / 2);
    NewLine(indent);
    bool first = true;
    for (const Word& w : words) {
      int len = static_cast<int>(w.text.size());
      int gap = (!first && w.gapBefore && col_ > indent) ? 1 : 0;
      if (col_ + gap + len > width_ && col_ > indent) {
        NewLine(indent);
        gap = 0;
      }
      col_ += gap;
      Line().resize(static_cast<std::size_t>(col_), ' ');
      // A word wider than the line is cut into pieces.
      std::size_t at = 0;
      while (at < w.text.size()) {
        if (col_ >= width_) NewLine(indent);
        std::size_t take = std::min(w.text.size() - at, static_cast<std::size_t>(width_ - col_));
        // A link cut in two gets an entry for each piece. At width 10, an 11-character link
        // becomes pieces of 10 and 1 with the same target.
        if (w.target != hcNoContext)
          page_.links.push_back(
              {static_cast<int>(page_.lines.size()) - 1, col_, static_cast<int>(take), w.target});
        Line() += w.text.substr(at, take);
        col_ += static_cast<int>(take);
        at += take;
      }
      first = false;
    }
  }

  void Blank() { NewLine(0); }

 private:
  std::string& Line() { return page_.lines.back(); }
  void NewLine(int indent) {
    page_.lines.emplace_back(static_cast<std::size_t>(indent), ' ');
    col_ = indent;
  }

  HelpPage& page_;
  int width_;
  int col_ = 0;
};

}  // namespace

HelpPage LayoutHelpTopic(const HelpFile& file, const HelpTopic& topic, int width) {
  HelpPage page;
  Wrapper wrap(page, width);
  std::vector<Word> title;
  bool gap = false;
  AddPlain(topic.title, title, gap);
  if (!title.empty()) {
    wrap.Paragraph(title, 0);
    wrap.Blank();
  }
  std::vector<Word> para;
  bool open = false;
  auto flush = [&] {
    if (open) wrap.Paragraph(para, 0);
    para.clear();
    open = false;
  };
  for (const std::string& line : topic.lines) {
    if (line == ".index") {
      flush();
      for (const HelpTopic* t : file.IndexEntries()) {
        // IndexEntries leaves out topics without contexts, so front() is valid here. An empty
        // title shows as "?" to give the link some text.
        std::vector<Word> entry{{t->title.empty() ? "?" : t->title, t->contexts.front(), false}};
        wrap.Paragraph(entry, 2);
      }
      continue;
    }
    if (line.empty()) {
      flush();
      wrap.Blank();
      continue;
    }
    if (line[0] == ' ' || line[0] == '\t') {
      flush();
      // Parse trims line ends, so a line from it that isn't empty has a visible character to find.
      // A tab counts as one column.
      std::size_t indent = line.find_first_not_of(" \t");
      std::vector<Word> words;
      bool g = false;
      SplitWords(line.substr(indent), words, g);
      wrap.Paragraph(words, static_cast<int>(indent));
      continue;
    }
    // A line that continues a paragraph is set off from the previous one by a blank; the first
    // line of a paragraph is not.
    if (open)
      gap = true;
    else
      gap = false;
    SplitWords(line, para, gap);
    open = true;
  }
  // A paragraph that runs to the end of the topic is still waiting here.
  flush();
  return page;
}

}  // namespace kelvo::tui
