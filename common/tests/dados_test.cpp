#include "common/dados.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/settings.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

TEST(Cad, OneInstanceReachedByCadAndNoConnectionAtCreation) {
  EXPECT_THROW(common::Cad(), rtl::Exception);
  {
    common::TCad cad;
    EXPECT_EQ(&common::Cad(), &cad);
    EXPECT_THROW(common::TCad(), rtl::Exception);
    for (db::TConnection* c : {&cad.erp, &cad.servidornota, &cad.con_franquia, &cad.con_sistema,
                               &cad.dbbina, &cad.wp})
      EXPECT_FALSE(c->Connected());
    EXPECT_EQ(cad.con_sistema.Port, 9056u);
    EXPECT_EQ(cad.con_sistema.Database, "travenquist");
    EXPECT_EQ(cad.dbbina.Database, "entrada");
    EXPECT_EQ(cad.wp.Properties.Values("timeout"), "5");
    EXPECT_FALSE(cad.TimerConexao.Enabled());
    EXPECT_EQ(&cad.Query(1), &cad.query[0]);
    EXPECT_EQ(&cad.Query(10), &cad.query[9]);
    EXPECT_THROW(cad.Query(0), rtl::EArgumentOutOfRangeException);
    EXPECT_THROW(cad.Query(11), rtl::EArgumentOutOfRangeException);
  }
  EXPECT_THROW(common::Cad(), rtl::Exception);
}

class CentralTest : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&ui_); }
  void TearDown() override {
    ui::SetUi(nullptr);
    common::Settings().Load(dir_.File("ausente.conf"));
  }
  ui::TScriptedUi ui_;
  qvtest::TTempDir dir_;
};

TEST_F(CentralTest, WithoutConfigurationTheConnectStopsWithItsMessage) {
  common::Settings().Load(dir_.File("ausente.conf"));
  common::TCad cad;
  cad._host_comunicador = "127.0.0.1";
  cad._porta_comunicador = 9056;
  EXPECT_THROW(cad.con_sistema.Connect(), rtl::EAbort);
  EXPECT_FALSE(cad.con_sistema.Connected());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_THAT(ui_.Shown()[0].Text,
              ::testing::StartsWith("Erro ao conectar a base central! Sem configuração. "));
}

TEST_F(CentralTest, CentralAccountComesFromTheSettings) {
  qvtest::WriteFile(dir_.File("q.conf"), "[sistema]\nusuario=central\nsenha=segredo-77\n");
  common::Settings().Load(dir_.File("q.conf"));
  common::TCad cad;
  cad._host_comunicador = "127.0.0.1";
  cad._porta_comunicador = 1;  // nothing listens: the connect fails after the handler
  EXPECT_THROW(cad.con_sistema.Connect(), db::EDatabaseError);
  EXPECT_EQ(cad.con_sistema.HostName, "127.0.0.1");
  EXPECT_EQ(cad.con_sistema.Port, 1u);
  EXPECT_EQ(cad.con_sistema.Database, "travenquist");
  EXPECT_EQ(cad.con_sistema.User, "central");
  EXPECT_EQ(cad.con_sistema.Password, "segredo-77");
  EXPECT_TRUE(ui_.Shown().empty());
}

}  // namespace
