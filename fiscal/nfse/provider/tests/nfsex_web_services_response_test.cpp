#include "fiscal/nfse/provider/nfsex_web_services_response.h"

#include <gtest/gtest.h>

namespace nfse {
namespace {

TEST(RespostasNFSe, ClearDaBaseGuardaOQueNaoEResultado) {
  TNFSeConsultaLoteRpsResponse r;
  TNFSeWebserviceResponse& base = r;
  base.Situacao = "4";
  base.Protocolo = "123";
  base.Sucesso = true;
  base.Data = 45000;
  base.tpEvento = teConfirmacaoTomador;
  base.Erros.New().Codigo = "E1";
  base.Resumos.New();
  base.LinkVerificacao = "https://verifica";
  base.Status = 7;
  base.CodigoVerificacao = "ABC";
  base.PathNome = "/tmp/x.xml";
  base.ReqUrl = "https://ws";
  r.CodigoVerificacao = "próprio";  // the subclass's own field
  r.Clear();
  EXPECT_EQ(base.Situacao, "");
  EXPECT_EQ(base.Protocolo, "");
  EXPECT_FALSE(base.Sucesso);
  EXPECT_EQ(base.Data, 0);
  EXPECT_EQ(base.tpEvento, teCancelamento);
  EXPECT_EQ(base.Erros.Count(), 0);
  EXPECT_EQ(base.Resumos.Count(), 0);
  EXPECT_EQ(base.LinkVerificacao, "https://verifica");
  EXPECT_EQ(base.Status, 7);
  EXPECT_EQ(base.CodigoVerificacao, "ABC");
  EXPECT_EQ(base.PathNome, "/tmp/x.xml");
  EXPECT_EQ(base.ReqUrl, "https://ws");
  EXPECT_EQ(r.CodigoVerificacao, "");
}

TEST(RespostasNFSe, ClearDasSubclasses) {
  TNFSeEmiteResponse emite;
  EXPECT_EQ(emite.ModoEnvio, meAutomatico);
  emite.ChaveNotaNacional = "chave";
  emite.Clear();
  EXPECT_EQ(emite.ModoEnvio, meLoteAssincrono);
  EXPECT_EQ(emite.ChaveNotaNacional, "chave");

  TNFSeConsultarDFeResponse dfe;
  dfe.Clear();
  EXPECT_EQ(dfe.NSU, -1);
  TNFSeConsultarParamResponse param;
  param.Parametros.Add("x");
  param.Clear();
  EXPECT_EQ(param.tpParamMunic, pmConvenio);
  EXPECT_EQ(param.Parametros.Count(), 0);

  TNFSeConsultaNFSeResponse consulta;  // created cleared
  EXPECT_EQ(consulta.InfConsultaNFSe.Pagina, 1);
  EXPECT_EQ(consulta.InfConsultaNFSe.tpRetorno, trXml);
  consulta.InfConsultaNFSe.Pagina = 3;
  consulta.Metodo = tmConsultarNFSePorFaixa;
  consulta.Clear();
  EXPECT_EQ(consulta.InfConsultaNFSe.Pagina, 1);
  EXPECT_EQ(consulta.Metodo, tmConsultarNFSe);

  TNFSeEnviarEventoResponse evento;
  evento.InfEvento.pedRegEvento.chNFSe = "kept";
  evento.Token = "t";
  evento.Clear();
  EXPECT_EQ(evento.InfEvento.pedRegEvento.chNFSe, "kept");
  EXPECT_EQ(evento.Token, "");

  TNFSeCancelamento c;
  c.DataHora = 45000;
  c.Motivo = "  ";
  EXPECT_FALSE(c.Cancelada());
  c.Motivo = "erro";
  EXPECT_TRUE(c.Cancelada());
  c.DataHora = 0;
  EXPECT_FALSE(c.Cancelada());
}

}  // namespace
}  // namespace nfse
