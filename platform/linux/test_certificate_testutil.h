// A certificate authority and a server certificate of a test's own, made
// at run time with the openssl program, for the tests that run a server
// behind TLS on 127.0.0.1 (the NATS channel's tls://). The server's
// certificate names 127.0.0.1 and localhost; a second authority that
// signed nothing stands for one the client must not trust.

#ifndef PAXMERE_PLATFORM_LINUX_TEST_CERTIFICATE_TESTUTIL_H_
#define PAXMERE_PLATFORM_LINUX_TEST_CERTIFICATE_TESTUTIL_H_

#include <string>

namespace paxmere {

struct TestCertificate {
  std::string caFile;       // the authority that signed the server's
  std::string otherCaFile;  // an authority that signed nothing here
  std::string certFile;     // the server's certificate, PEM
  std::string keyFile;      // its private key, PEM
};

// True where the openssl program can be run.
bool OpensslInstalled();

// Makes the files in dir (which must exist); false with *reason when
// openssl fails.
bool MakeTestCertificate(const std::string& dir, TestCertificate* made,
                         std::string* reason);

}  // namespace paxmere

#endif  // PAXMERE_PLATFORM_LINUX_TEST_CERTIFICATE_TESTUTIL_H_
