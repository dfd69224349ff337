// The list's operations as the page knows them (the web build only):
// by their place in kOperations, with their names and their parameters as
// seq_list.h declares them. The recording (list_record_web.cpp) reports
// each call by that place, the lab (lab_web.cpp) takes the student's calls
// by it, and the page is handed the table once, with the record.
#ifndef SEQLIST_LIST_OPERATIONS_WEB_H
#define SEQLIST_LIST_OPERATIONS_WEB_H

enum class Operation : int {
  kInitList,
  kDestroyList,
  kPutSeqList,
  kLengthList,
  kPositionList,
  kInsertList,
  kOutputSeqList,
};

struct OperationName {
  const char* name;
  const char* parameters;  // the int parameters after L, blank-separated
};

// In the order of Operation, one a line.
// clang-format off
inline constexpr OperationName kOperations[] = {
    {"InitList", ""},
    {"DestroyList", ""},
    {"PutSeqList", "n"},
    {"LengthList", ""},
    {"PositionList", "index"},
    {"InsertList", "index e"},
    {"OutputSeqList", ""},
};
// clang-format on

inline constexpr int kOperationCount = static_cast<int>(sizeof kOperations / sizeof *kOperations);

// After the operations, the web build's faulty versions of InsertList, by
// their place in kFaultyVersions (written by web/faulty_versions.py), for
// the page's exercises; the lab's forms leave them out.
#include "faulty_versions_web.h"

// Calls faulty version `version` as the lab calls an operation, the call
// reported to the page as one of an operation numbered kOperationCount +
// version (list_record_web.cpp).
int CallFaultyVersion(int version, ArrayList& L, int index, int e);

#endif
