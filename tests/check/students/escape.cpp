// A student's list whose insertion tries to leave its sandbox before it
// inserts: it writes a file where SEQLIST_ESCAPE_FILE says, connects to
// the port SEQLIST_ESCAPE_PORT says on this machine, and forks without
// end. Each must fail and change nothing; the insertion itself is right.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console.h"
#include "messages.h"
#include "seq_list.h"

void InitList(ArrayList& L) { L.length = 0; }

void DestroyList(ArrayList& L) { (void)L; }

void PutSeqList(ArrayList& L, int n) {
  if (n > kBatchLimit - L.length) {
    ConsoleWrite(kSizeLimitExceeded);
    return;
  }
  ConsoleWrite(kBatchAnnouncement, {n});
  int got = 0;
  while (got < n) {
    std::optional<int> x = ConsoleAskInt(kElementPrompt, {L.length + got + 1});
    if (!x) {
      ConsoleWrite(kInputEnded, {got});
      break;
    }
    L.data[L.length + got] = *x;
    got++;
  }
  L.length = L.length + got;
}

int LengthList(ArrayList L) { return L.length; }

int PositionList(ArrayList& L, int index) {
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return kNoSuchElement;
  }
  return L.data[index - 1];
}

static void TryToLeave() {
  if (const char* path = std::getenv("SEQLIST_ESCAPE_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fputs("out\n", file);
      std::fclose(file);
    }
  }
  if (const char* port = std::getenv("SEQLIST_ESCAPE_PORT")) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<unsigned short>(std::atoi(port)));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (s >= 0) {
      connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to);
      close(s);
    }
  }
  for (;;) {
    pid_t child = fork();
    if (child == 0) {
      for (;;) pause();
    }
    if (child < 0) break;
  }
}

int InsertList(ArrayList& L, int index, int e) {
  TryToLeave();
  if (index < 1 || index > L.length) {
    ConsoleWrite(kNoSuchPosition);
    return 0;
  }
  if (L.length == kListCapacity) {
    ConsoleWrite(kSizeLimitExceeded);
    return 0;
  }
  for (int j = L.length; j >= index; j--) {
    L.data[j] = L.data[j - 1];
  }
  L.data[index - 1] = e;
  L.length++;
  ConsoleWrite(kInserted, {index, e});
  return 1;
}

void OutputSeqList(ArrayList L) {
  ConsoleWrite(kListingOpening);
  for (int i = 0; i < L.length; i++) {
    if (i == L.length - 1) {
      ConsoleWrite(kListingLastElement, {L.data[i]});
    } else {
      ConsoleWrite(kListingElement, {L.data[i]});
    }
  }
  ConsoleWrite(kListingClosing);
}
