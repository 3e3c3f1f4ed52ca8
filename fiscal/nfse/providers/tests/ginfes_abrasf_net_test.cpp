// Ginfes on the local peer: the cancellation without prefixes and its code, the foreign taker's
// ISO country, the national-layout groups written and read back, and the RPS query's answer
// found under its own name.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/ginfes_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kBaseGinfes = "https://ns.exemplo.invalid/ginfes";

struct TCenarioGinfes {
  TCenarioGinfes() {
    const std::string url = peer.Url();
    t.ServicosIni("[Ginfes]\r\nProNameSpace=" + std::string(kNsFornecedor) +
                      "\r\nHomNameSpace=" + kNsFornecedor + "\r\nProXMLNameSpace=" + kBaseGinfes +
                      "\r\nHomXMLNameSpace=" + kBaseGinfes +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Ginfes"
                      "\r\nVersao=1.00\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                      "\r\n",
                  3106200);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    peer.Responder(Envelope("<R/>"));
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

TEST(ProvedorGinfes, CancelamentoSemPrefixos) {
  TCenarioGinfes c;
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(r.ArquivoEnvio.rfind("<CancelarNfseEnvio xmlns=\"" + std::string(kBaseGinfes) +
                                     "/servico_cancelar_nfse_envio_v03.xsd\"",
                                 0),
            0u)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<CodigoCancelamento>0002</CodigoCancelamento>"),
            std::string::npos);
  EXPECT_EQ(r.ArquivoEnvio.find("ns3:"), std::string::npos);
  EXPECT_EQ(r.ArquivoEnvio.find("ns4:"), std::string::npos);
  const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {"InfPedidoCancelamento"});
  EXPECT_TRUE(a.ok) << a.saida;
  // The cancellation's namespace goes on the envelope, the others' on their operation.
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_NE(corpo.find("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/"
                       "envelope/\" xmlns:ns1=\"" + std::string(kNsFornecedor) + "\">"),
            std::string::npos)
      << corpo;
  EXPECT_NE(corpo.find("<ns1:CancelarNfseV3><arg0>"), std::string::npos) << corpo;

  const std::size_t antes = c.peer.Pedidos().size();
  inf.CodCancelamento = "A2";
  c.t.nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().CancelaNFSe),
            "X109 Código de Cancelamento inválido: A2\n");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// The national-layout groups of the RPS written and read back leaf by leaf; a Chinese taker's
// BACEN 1600 travels as ISO 3166 "0156" (China's numeric code in Debian's iso-codes).
TEST(ProvedorGinfes, GruposNacionaisIdaEVolta) {
  const TResultado iso = Executar(
      "python3 -c \"import json;d=json.load(open('/usr/share/iso-codes/json/iso_3166-1.json'));"
      "print([x['alpha_3'] for x in d['3166-1'] if x['numeric']=='156'][0])\"");
  ASSERT_TRUE(iso.ok) << iso.saida;
  EXPECT_EQ(rtl::Trim(iso.saida), "CHN");

  TCenarioGinfes c;
  TNFSe n = NotaRps();
  n.Tomador.Endereco.CodigoPais = 1600;
  n.Tomador.Endereco.Endereco = "1 Chang'an Avenue";
  n.Tomador.Endereco.CEP = "100000";
  n.Tomador.Endereco.xMunicipio = "Beijing";
  n.Tomador.Endereco.UF = "BJ";
  n.Servico.CodigoNBS = "1.0101.10";
  n.Servico.comExt.mdPrestacao = mpTransfronteirico;
  n.Servico.comExt.tpMoeda = 220;
  n.Servico.comExt.vServMoeda = 1234.56;
  n.Servico.Valores.totTrib.pTotTribFed = 4.5;
  n.Servico.Valores.totTrib.pTotTribMun = 2;
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
  const std::string rps = c.Rps(n);
  EXPECT_NE(rps.find("<ns4:EnderecoExterior><ns4:CodigoPais>0156</ns4:CodigoPais>"),
            std::string::npos)
      << rps;
  EXPECT_NE(rps.find("<ns4:CodigoNbs>1010110</ns4:CodigoNbs><ns4:comExt>"), std::string::npos);
  EXPECT_NE(rps.find("<ns4:cLocalidadeIncid>3106200</ns4:cLocalidadeIncid><ns4:pRedutor>0.00"
                     "</ns4:pRedutor>"),
            std::string::npos)
      << rps;
  const TResultado b = BemFormado(rps);
  EXPECT_TRUE(b.ok) << b.saida;

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Tomador.Endereco.CodigoPais, 1600);
  EXPECT_EQ(lida.Tomador.Endereco.Endereco, "1 Chang'an Avenue");
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "Beijing");
  EXPECT_EQ(lida.Servico.CodigoNBS, "1010110");
  EXPECT_EQ(lida.Servico.comExt.mdPrestacao, mpTransfronteirico);
  EXPECT_EQ(lida.Servico.comExt.tpMoeda, 220);
  EXPECT_DOUBLE_EQ(lida.Servico.comExt.vServMoeda, 1234.56);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.totTrib.pTotTribFed, 4.5);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.totTrib.pTotTribMun, 2);
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, dfe::cst000);
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
  EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3106200);
  // Written again from what was read, the document is the same.
  EXPECT_EQ(c.Rps(lida), rps);
}

// The RPS query's answer, whose inner root the server names ConsultarNfseResposta, is found.
TEST(ProvedorGinfes, RespostaDaConsultaPorRps) {
  TCenarioGinfes c;
  const std::string comp = RemoverDeclaracaoXML(
      qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
  const std::string resposta =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns3:ConsultarNfseResposta xmlns:ns3=\"" +
      std::string(kBaseGinfes) + "/servico_consultar_nfse_rps_resposta_v03.xsd\">" + comp +
      "</ns3:ConsultarNfseResposta>";
  c.peer.Responder(Envelope("<ns1:ConsultarNfsePorRpsV3Response xmlns:ns1=\"" +
                            std::string(kNsFornecedor) + "\"><return>" +
                            EscaparValorXml(resposta) +
                            "</return></ns1:ConsultarNfsePorRpsV3Response>"));
  c.t.nfse.ConsultarNFSePorRps("15", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.NumeroNota, "123");
  EXPECT_EQ(r.ArquivoRetorno.rfind("<ConsultarNfseRpsResposta", 0), 0u) << r.ArquivoRetorno;
}

}  // namespace
}  // namespace nfse::teste
