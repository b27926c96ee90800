// The installation's proxy settings applied to a SOAP client.
#include <gtest/gtest.h>

#include <string>

#include "facade/default_database.h"
#include "links/proxy_settings.h"
#include "links/soap_client.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::test {
namespace {

using ProxySettings = InstallationTest;

// One client goes through every call, so each call must replace the proxy address left by the one
// before it.
TEST_F(ProxySettings, TheSchemeChoosesTheProxyAndItsCredentialsGoToTheTransport) {
  TzvSoapClient client;
  client.URL = "HTTPS://banki.invalid/greidslur.asmx";
  SetHTTPRioProxy(&client, *db_);
  EXPECT_EQ(client.HTTPWebNode.Proxy, "");  // off until enabled

  // The switch alone decides whether a proxy is used. Each scheme then has its own pair of host
  // and port settings, while the user name and password are shared by both.
  db_->SetSystemCtrlBool(25893, true);
  db_->SetSystemCtrlString(25906, "secure.proxy.invalid");
  db_->SetSystemCtrlIntNumber(25896, 8443);
  db_->SetSystemCtrlString(25905, "plain.proxy.invalid");
  db_->SetSystemCtrlIntNumber(25895, 8080);
  db_->SetSystemCtrlString(25916, "proxyuser");
  // The colon and the at sign are the characters that would split an address of the form
  // user:password@host.
  db_->SetSystemCtrlString(25917, "proxy:pw@x");
  struct Case {
    const char* Url;
    const char* Proxy;
  };
  // The scheme is matched without regard to case.
  for (const Case& c : {Case{"HTTPS://banki.invalid/x", "secure.proxy.invalid:8443"},
                        Case{"https://banki.invalid/x", "secure.proxy.invalid:8443"},
                        Case{"http://127.0.0.1/x", "plain.proxy.invalid:8080"}}) {
    client.URL = c.Url;
    SetHTTPRioProxy(&client, *db_);
    EXPECT_EQ(client.HTTPWebNode.Proxy, c.Proxy) << c.Url;
    // The credentials travel in the transport's own fields, never inside the proxy's address.
    EXPECT_EQ(client.HTTPWebNode.ProxyUserName, "proxyuser");
    EXPECT_EQ(client.HTTPWebNode.ProxyPassword, "proxy:pw@x");
  }
  // A null client must be tolerated; the test only requires that the call returns.
  SetHTTPRioProxy(nullptr, *db_);
}

}  // namespace
}  // namespace zv::test
