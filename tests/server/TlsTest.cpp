// The real ringwash-server speaking HTTPS with tls_cert and tls_key: answers over TLS on a kept
// connection, and none to a client that speaks plain HTTP.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RawHttp.h"
#include "ServerProcess.h"

namespace rw::test {
namespace {

TEST(Tls, AnswersOverTlsOnly) {
  const std::string dir = ServerProcess::TempDir();
  const std::string made = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
                           "/key.pem -out " + dir + "/cert.pem >/dev/null 2>&1";
  ASSERT_EQ(std::system(made.c_str()), 0) << "openssl could not make a certificate";
  {
    ServerProcess server("sqlite:" + dir + "/ranking.db",
                         ServerProcess::TestSettings("tls_cert = \"" + dir + "/cert.pem\"\ntls_key = \"" + dir + "/key.pem\"\n"));
    httplib::SSLClient client("127.0.0.1", server.Port());
    client.enable_server_certificate_verification(false);  // made just now, signed by itself
    client.set_keep_alive(true);
    for (int i = 0; i < 3; ++i) {
      const auto health = client.Get("/parse/health");
      ASSERT_TRUE(health) << httplib::to_string(health.error());
      EXPECT_EQ(health->status, 200);
    }
    const auto signUp = client.Post("/parse/users", {{"X-Parse-Application-Id", "ringwash"}},
                                    R"({"username":"Secure","password":"abcdefghijkl"})", "application/json");
    ASSERT_TRUE(signUp);
    EXPECT_EQ(signUp->status, 201) << signUp->body;
    EXPECT_EQ(Send(server.Port(), "GET", "/parse/health").status, 0);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw::test
