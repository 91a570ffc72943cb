/*
 * Builds throwaway TLS files by running openssl through the shell: two self-signed authorities,
 * then a server key and request, which the first authority signs.
 */
#include "platform/linux/test_certificate_testutil.h"

#include <cstdlib>
#include <fstream>

namespace paxmere {

namespace {

// Runs an openssl command line quietly; true when it succeeded.
bool Openssl(const std::string& arguments) {
  // The shell's status is 0 only if openssl ran and succeeded; a missing program gives 127, so it
  // counts as failure too.
  return std::system(("openssl " + arguments + " >/dev/null 2>&1").c_str()) ==
         0;
}

// A self-signed authority of a fresh EC key, good for two days.
bool MakeAuthority(const std::string& cert, const std::string& key) {
  // -nodes leaves the key unencrypted; otherwise openssl would ask for a passphrase.
  return Openssl(
      "req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1"
      " -nodes -days 2 -subj /CN=paxmere-test-ca"
      " -addext basicConstraints=critical,CA:TRUE"
      " -addext keyUsage=critical,keyCertSign,cRLSign"
      " -keyout '" +
      key + "' -out '" + cert + "'");
}

}  // namespace

bool OpensslInstalled() {
  return std::system("command -v openssl >/dev/null 2>&1") == 0;
}

bool MakeTestCertificate(const std::string& dir, TestCertificate* made,
                         std::string* reason) {
  // The paths are set before anything runs, so they are filled in even on failure.
  made->caFile = dir + "/ca.pem";
  made->otherCaFile = dir + "/other-ca.pem";
  made->certFile = dir + "/server.pem";
  made->keyFile = dir + "/server.key";
  std::string request = dir + "/server.csr";
  std::string extensions = dir + "/server.ext";
  // The temporary stream closes at the end of this statement, so the extensions are on disk before
  // openssl reads them.
  std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                               "basicConstraints=CA:FALSE\n"
                               "extendedKeyUsage=serverAuth\n";
  // Signing comes last because it reads the first authority's files and the request; && stops at
  // the first failure.
  bool ok =
      MakeAuthority(made->caFile, dir + "/ca.key") &&
      MakeAuthority(made->otherCaFile, dir + "/other-ca.key") &&
      Openssl(
          "req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
          " -subj /CN=localhost -keyout '" +
          made->keyFile + "' -out '" + request + "'") &&
      Openssl("x509 -req -days 2 -set_serial 1 -in '" + request + "' -CA '" +
              made->caFile + "' -CAkey '" + dir + "/ca.key' -extfile '" +
              extensions + "' -out '" + made->certFile + "'");
  if (!ok) *reason = "openssl could not make the test's certificates in " + dir;
  return ok;
}

}  // namespace paxmere
