// Critical sections: a re-entrant process-local lock.
#include "plat/sync.h"

namespace plat {

CriticalSection::CriticalSection() = default;
CriticalSection::~CriticalSection() = default;
void CriticalSection::Enter() { mutex_.lock(); }
bool CriticalSection::TryEnter() { return mutex_.try_lock(); }
void CriticalSection::Leave() { mutex_.unlock(); }

}  // namespace plat
