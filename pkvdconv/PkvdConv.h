#pragma once
// The batch conversion library's exports (PkvdConv.so): a caller loads the library by absolute
// path, binds these ten functions by name, starts one conversion at a time, polls its status
// and progress, may stop it, checks files and reads the last error. Results come back as
// 8-bit codes in out parameters; no function throws.
//
// File kinds: 11 recorded file, 12 AVI, 13 none, 14 BMP sequence, 15 TIFF sequence, 16 JPEG
// sequence, 17 JPEG icon, 18 recorded file (second code), 19 DV AVI.
// Start results: 0 running, 2 not started (see GetError), 7 the pair of kinds is not supported.
// Status: 0 running, 1 finished, 2 failed, 3 no such job, 4 stopped.

#include <cstdint>

extern "C" {

void CheckPKVD(const char* path, uint8_t* result);
void TransferFormat(const char* source, const char* destination, uint8_t type, const char* fcv, uint8_t* result);
void TransferFormat2(const char* source, const char* destination, uint8_t sourceKind, uint8_t destinationKind,
                     const char* fcv, uint8_t* result);
void TransferFormat2B(const char* source, const char* baseName, const char* destination, uint8_t sourceKind,
                      uint8_t destinationKind, const char* fcv, uint8_t* result);
void CheckStatus(const char* source, uint8_t selector, uint8_t* status);
void CheckProgress(const char* source, uint8_t selector, int32_t* total, int32_t* remaining, uint8_t* result);
void StopTransfer(const char* source, uint8_t selector, uint8_t* result);
void CheckConvertedFile(const char* path, uint8_t kind, uint8_t* result);
void CheckConvertedFileB(const char* path, const char* baseName, uint8_t kind, uint8_t* result);
// "%lu,%s,%lu,%s," of code, message, sub code, detail; returns its length + 1.
int32_t GetError(int32_t* code, int32_t* subCode, char* buffer, int32_t size);

}  // extern "C"

namespace pkvdconv {

using CheckPKVDFn = void (*)(const char*, uint8_t*);
using TransferFormatFn = void (*)(const char*, const char*, uint8_t, const char*, uint8_t*);
using TransferFormat2Fn = void (*)(const char*, const char*, uint8_t, uint8_t, const char*, uint8_t*);
using TransferFormat2BFn = void (*)(const char*, const char*, const char*, uint8_t, uint8_t, const char*, uint8_t*);
using CheckStatusFn = void (*)(const char*, uint8_t, uint8_t*);
using CheckProgressFn = void (*)(const char*, uint8_t, int32_t*, int32_t*, uint8_t*);
using StopTransferFn = void (*)(const char*, uint8_t, uint8_t*);
using CheckConvertedFileFn = void (*)(const char*, uint8_t, uint8_t*);
using CheckConvertedFileBFn = void (*)(const char*, const char*, uint8_t, uint8_t*);
using GetErrorFn = int32_t (*)(int32_t*, int32_t*, char*, int32_t);

}  // namespace pkvdconv
