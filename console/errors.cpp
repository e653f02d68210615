#include "console/errors.h"

#include <cerrno>

namespace zonedial {

std::string_view errorMessage(int16_t code) {
  switch (code) {
    case error::kSyntax: return "Syntax error";
    case error::kOutOfData: return "Out of DATA";
    case error::kIllegalFunctionCall: return "Illegal function call";
    case error::kOutOfMemory: return "Out of memory";
    case error::kBadFileNameOrNumber: return "Bad file name or number";
    case error::kFileNotFound: return "File not found";
    case error::kBadFileMode: return "Bad file mode";
    case error::kFileAlreadyOpen: return "File already open";
    case error::kDiskFull: return "Disk full";
    case error::kInputPastEnd: return "Input past end of file";
    case error::kBadFileName: return "Bad file name";
    case error::kPermissionDenied: return "Permission denied";
    case error::kPathFileAccess: return "Path/File access error";
    case error::kPathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

int16_t errorFromErrno(int err, ErrnoContext context) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return error::kDiskFull;
    case ENOMEM: return error::kOutOfMemory;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL: return error::kBadFileName;
    case ETXTBSY:
    case EWOULDBLOCK: return error::kPermissionDenied;
    default: break;
  }
  if (context == ErrnoContext::write) return error::kDiskFull;
  if (context == ErrnoContext::runProgram) {
    return err == EACCES || err == EISDIR || err == EPERM ? error::kPathFileAccess
                                                          : error::kFileNotFound;
  }
  // Opening for input: every failure but a lock, a refusal and a missing
  // directory is "File not found", as the old system reported it. A file
  // that is no regular file (a directory, FIFO, socket or device) is refused
  // for every mode: it is there, so it is no "File not found".
  if (err == ENOTDIR) return error::kPathNotFound;
  if (err == ENOENT) {
    return context == ErrnoContext::openInput ? error::kFileNotFound : error::kPathNotFound;
  }
  if (err == EACCES || err == EPERM || err == EISDIR || err == ENXIO || err == EROFS) {
    return error::kPathFileAccess;
  }
  return context == ErrnoContext::openInput ? error::kFileNotFound : error::kPathFileAccess;
}

}  // namespace zonedial
