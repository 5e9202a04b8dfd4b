// Where a long ADIF operation tells how far it got: the progress window in
// the program, a bar on the terminal in the command-line tool.
#pragma once

#include <cstdint>

namespace kelvo {

class OperationProgress {
 public:
  virtual ~OperationProgress() = default;
  // `total` of what is counted (contacts, or bytes of an input file).
  virtual void Start(std::int64_t total) = 0;
  virtual void Update(std::int64_t done) = 0;
  // Asked by the import before each record: true when the operator asked
  // it to stop (Esc on the progress window).
  virtual bool StopRequested() { return false; }
};

class NoProgress : public OperationProgress {
 public:
  void Start(std::int64_t) override {}
  void Update(std::int64_t) override {}
};

}  // namespace kelvo
