// A sequential list: up to 100 ints in one array inside a plain record,
// addressed by positions counted from 1 (position p lives in data[p - 1]).
//
// The module is the sequential list, seq_list, throughout (its files, its
// guard, the project's name seqlist). The record is ArrayList, after how it
// keeps the list; the operations end in List, and the two that fill or print
// the whole sequence in SeqList. Those names are the demonstration's own,
// which its readers look for, so they stay as they are.
//
// The operations talk to the console themselves: PutSeqList prompts for and
// reads its elements, every refusal prints its own warning, OutputSeqList
// prints the list. Callers get at most a status or a sentinel back. No
// operation allocates memory.
#ifndef SEQLIST_SEQ_LIST_H
#define SEQLIST_SEQ_LIST_H

// Slots in the record; only an insertion can fill the last one.
inline constexpr int kListCapacity = 100;
// PutSeqList refuses a batch that would bring the list above this many: one
// slot below the capacity, which only an insertion can fill.
inline constexpr int kBatchLimit = kListCapacity - 1;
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

// Makes L an empty list. Only the length is set: the slots keep whatever
// they held. Call it before any other operation on a record.
void InitList(ArrayList& L);

// Ends L's life as a list. The record owns no resource, so nothing is
// released and L is left as it was; its memory stays with its owner.
void DestroyList(ArrayList& L);

// Appends n elements read from the console: announces the batch, then
// prompts for each element with its position in the whole list (a batch
// added to 3 elements numbers its prompts from 4).
//
// Refusal: when the list would hold more than kBatchLimit elements, prints
// the size warning and reads nothing; the list is unchanged. A negative n is
// announced and reads nothing; the list is unchanged.
// An invalid token is warned about and asked for again (ConsoleAskInt).
// When the input ends inside the batch, the elements read so far are kept,
// the length grows by exactly that number and the end is reported.
// The length grows once, after the batch.
void PutSeqList(ArrayList& L, int n);

// Returns the number of elements in L (a copy).
int LengthList(ArrayList L);

// Returns the element at position index (1 .. length).
//
// Refusal: any other position prints the access warning and returns
// kNoSuchElement, which is also an ordinary element value. The list is
// never changed.
int PositionList(ArrayList& L, int index);

// Inserts e so that it becomes the element at position index, moving the
// elements from there on one place toward the end (the last one first), and
// reports the insertion. Returns 1.
//
// Refusal: a position outside 1 .. length prints the access warning (so
// nothing can be appended, and an empty list refuses every position); a
// full list prints the size warning. Both return 0 and leave the list
// unchanged.
int InsertList(ArrayList& L, int index, int e);

// Prints L (a copy) on one line: "[ 1 2 3 ]" after the list's caption. An
// empty list prints the caption and the brackets with two blanks between
// them, and no slot is read.
void OutputSeqList(ArrayList L);

#endif
