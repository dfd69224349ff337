// A sequential list: up to 100 ints in one array inside a plain record,
// addressed by positions counted from 1 (position p lives in data[p - 1]).
//
// The operations talk to the console themselves: PutSeqList prompts for and
// reads its elements, every refusal prints its own warning, OutputSeqList
// prints the list. Callers get at most a status or a sentinel back.
#ifndef SEQLIST_SEQ_LIST_H
#define SEQLIST_SEQ_LIST_H

// Slots in the record; only an insertion can fill the last one.
inline constexpr int kListCapacity = 100;
// PutSeqList refuses a batch that would bring the list above this many.
inline constexpr int kBatchLimit = 99;
// What PositionList yields for a position that holds no element.
inline constexpr int kNoSuchElement = -999;

// data[0] .. data[length - 1] hold the elements without gaps; the slots
// above carry no meaning. Invariant: 0 <= length <= kListCapacity.
// A typedef, not an alias-declaration: only a typedef gives the unnamed
// structure a name for linkage, which the functions below need.
typedef struct {  // NOLINT(modernize-use-using)
  int data[kListCapacity];
  int length;
} ArrayList;

void InitList(ArrayList& L);
void DestroyList(ArrayList& L);
void PutSeqList(ArrayList& L, int n);
int LengthList(ArrayList L);
int PositionList(ArrayList& L, int index);
int InsertList(ArrayList& L, int index, int e);
void OutputSeqList(ArrayList L);

#endif
