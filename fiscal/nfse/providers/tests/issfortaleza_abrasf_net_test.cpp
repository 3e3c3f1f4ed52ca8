// ISSFortaleza on the local peer: its own cancellation request and answer, the doubly escaped
// message texts of its answers, and the RPS groups of the system written and read back.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/issfortaleza_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kBase = "https://ns.exemplo.invalid/ginfes";

struct TCenarioFortaleza {
  TCenarioFortaleza() {
    const std::string url = peer.Url();
    t.ServicosIni("[ISSFortaleza]\r\nProNameSpace=" + std::string(kNsFornecedor) +
                      "\r\nHomNameSpace=" + kNsFornecedor + "\r\nProXMLNameSpace=" + kBase +
                      "\r\nHomXMLNameSpace=" + kBase +
                      "\r\n[2304400]\r\nNome=Fortaleza\r\nUF=CE\r\nProvedor=ISSFortaleza"
                      "\r\nVersao=1.00\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                      "\r\n",
                  2304400);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }
  // `resposta` as the system carries it: escaped once more unless `crua`.
  const TNFSeCancelaNFSeResponse& Cancelar(const std::string& resposta, bool crua = false) {
    peer.Responder(Envelope("<ns1:CancelarNfseResponse xmlns:ns1=\"" +
                            std::string(kNsFornecedor) + "\"><CancelarNfseResposta>" +
                            (crua ? resposta : EscaparValorXml(resposta)) +
                            "</CancelarNfseResposta></ns1:CancelarNfseResponse>"));
    TInfCancelamento inf;
    inf.NumeroNFSe = "123";
    t.nfse.CancelarNFSe(inf);
    return t.nfse.WebService().CancelaNFSe;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

TEST(ProvedorISSFortaleza, CancelamentoProprio) {
  TCenarioFortaleza c;
  c.t.nfse.Configuracoes().Geral().Emitente().InscMun = "";
  const std::string ns = std::string(kBase);
  const TNFSeCancelaNFSeResponse& ok = c.Cancelar(
      "<CancelarNfseResposta xmlns=\"" + ns + "/servico_cancelar_nfse_resposta\"><Sucesso>true"
      "</Sucesso><DataHora>2024-03-05T10:11:12</DataHora></CancelarNfseResposta>");
  EXPECT_EQ(ErrosDaResposta(ok), "");
  EXPECT_TRUE(ok.Sucesso);
  EXPECT_EQ(ok.RetCancelamento.Sucesso, "True");
  // Prestador's Cnpj and the number only: no code, no reason, no Pedido.
  EXPECT_EQ(ok.ArquivoEnvio.rfind("<ns3:CancelarNfseEnvio xmlns:ns3=\"" + ns +
                                      "/servico_cancelar_nfse_envio\" xmlns:ns4=\"" + ns +
                                      "/tipos\"><ns3:Prestador><ns4:Cnpj>",
                                  0),
            0u)
      << ok.ArquivoEnvio;
  EXPECT_NE(ok.ArquivoEnvio.find("</ns4:Cnpj></ns3:Prestador><ns3:NumeroNfse>123</ns3:NumeroNfse>"),
            std::string::npos)
      << ok.ArquivoEnvio;
  EXPECT_EQ(ok.ArquivoEnvio.find("Pedido"), std::string::npos);
  EXPECT_NE(c.peer.Ultimo().Body.find("<ns1:CancelarNfse xmlns:ns1=\"" +
                                      std::string(kNsFornecedor) + "\"><CancelarNfseEnvio>"),
            std::string::npos)
      << c.peer.Ultimo().Body;

  // Refused without messages: still a failure, never a success.
  const TNFSeCancelaNFSeResponse& nao = c.Cancelar(
      "<CancelarNfseResposta><Sucesso>false</Sucesso></CancelarNfseResposta>");
  EXPECT_FALSE(nao.Sucesso);
  EXPECT_EQ(nao.RetCancelamento.Sucesso, "False");
  EXPECT_EQ(nao.Erros.Count(), 1);

  TInfCancelamento sem;
  c.t.nfse.CancelarNFSe(sem);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().CancelaNFSe),
            "X108 Número da NFSe não informado.\n");
}

// The system escapes "<" in its message texts twice; it reads as "[".
TEST(ProvedorISSFortaleza, TextoDuplamenteEscapado) {
  TCenarioFortaleza c;
  const TNFSeCancelaNFSeResponse& r = c.Cancelar(
      "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
      "<Mensagem>Campo &amp;lt;Cnpj&amp;gt; inválido</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno><Sucesso>false</Sucesso></CancelarNfseResposta>",
      true);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Campo [Cnpj] inválido");
}

// The system's groups written with its prefix and read back; the event's dates as dates.
TEST(ProvedorISSFortaleza, GruposDoRpsIdaEVolta) {
  TCenarioFortaleza c;
  TNFSe n = NotaRps();
  n.Servico.CodigoNBS = "101011000";
  n.ConstrucaoCivil.CodigoObra = "OB1";
  n.ConstrucaoCivil.Art = "ART1";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua A";
  n.ConstrucaoCivil.Endereco.CodigoMunicipio = "2304400";
  n.ConstrucaoCivil.Endereco.UF = "CE";
  TEvento& ev = n.Servico.Evento;
  ev.xNome = "Feira";
  ev.dtIni = rtl::EncodeDate(2024, 3, 5);
  ev.dtFim = rtl::EncodeDate(2024, 3, 7);
  ev.idAtvEvt = "EV1";
  ev.Endereco.Endereco = "Av. B";
  ev.Endereco.Numero = "10";
  ev.Endereco.Bairro = "Centro";
  ev.Endereco.CodigoMunicipio = "2304400";
  ev.Endereco.UF = "CE";
  ev.Endereco.CEP = "60000000";
  TIBSCBSDPS& g = n.IBSCBS;
  g.cIndOp = "100301";
  for (int i = 0; i < 2; ++i) g.gRefNFSe.New().refNFSe = std::string(49, '1') + char('0' + i);
  g.dest.CNPJCPF = "12345678000190";
  g.dest.xNome = "Destino & Cia";
  g.dest.email = "d@exemplo.invalid";
  g.imovel.cCIB = "1234567";
  g.imovel.ender.xLgr = "Rua Imóvel";
  g.imovel.ender.CEP = "60000000";
  TdocumentosCollectionItem& d1 = g.valores.gReeRepRes.documentos.New();
  d1.docOutro.nDoc = "7";
  d1.docOutro.xDoc = "Recibo";
  d1.dtEmiDoc = d1.dtCompDoc = rtl::EncodeDate(2024, 1, 2);
  d1.vlrReeRepRes = 3.25;
  TdocumentosCollectionItem& d2 = g.valores.gReeRepRes.documentos.New();
  d2.dFeNacional.ChaveDFe = std::string(44, '2');
  d2.fornec.CNPJCPF = "12345678909";
  d2.fornec.xNome = "Fornecedor";
  d2.dtEmiDoc = d2.dtCompDoc = rtl::EncodeDate(2024, 2, 3);
  d2.vlrReeRepRes = 4;
  g.valores.trib.gIBSCBS.CST = dfe::cst000;
  g.valores.trib.gIBSCBS.cClassTrib = "000001";
  g.valores.trib.gIBSCBS.gDif.pDifUF = 1.5;

  const std::string rps = c.Rps(n);
  const TResultado b = BemFormado(rps);
  ASSERT_TRUE(b.ok) << b.saida;
  EXPECT_NE(rps.find("<ns4:DataInicioEvento>2024-03-05</ns4:DataInicioEvento>"),
            std::string::npos)
      << rps;
  EXPECT_NE(rps.find("<ns4:CodigoCIB>1234567</ns4:CodigoCIB></ns4:Imovel>"), std::string::npos);
  EXPECT_NE(rps.find("<ns4:Nome>Destino &amp; Cia</ns4:Nome>"), std::string::npos);
  EXPECT_NE(rps.find("<ns4:ValorInss>0.00</ns4:ValorInss>"), std::string::npos);
  EXPECT_EQ(rps.find("Exportacao"), std::string::npos);

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoNBS, "101011000");
  EXPECT_EQ(lida.ConstrucaoCivil.Endereco.Endereco, "Rua A");
  EXPECT_EQ(lida.Servico.Evento.dtIni, rtl::EncodeDate(2024, 3, 5));
  EXPECT_EQ(lida.Servico.Evento.Endereco.CEP, "60000000");
  const TIBSCBSDPS& l = lida.IBSCBS;
  ASSERT_EQ(l.gRefNFSe.Count(), 2);
  EXPECT_EQ(l.gRefNFSe.Items(1).refNFSe, g.gRefNFSe.Items(1).refNFSe);
  EXPECT_EQ(l.dest.CNPJCPF, "12345678000190");
  EXPECT_EQ(l.dest.xNome, "Destino & Cia");
  EXPECT_EQ(l.imovel.cCIB, "1234567");
  EXPECT_EQ(l.imovel.ender.CEP, "");
  ASSERT_EQ(l.valores.gReeRepRes.documentos.Count(), 2);
  EXPECT_EQ(l.valores.gReeRepRes.documentos.Items(0).docOutro.xDoc, "Recibo");
  EXPECT_EQ(l.valores.gReeRepRes.documentos.Items(0).dtEmiDoc, rtl::EncodeDate(2024, 1, 2));
  EXPECT_DOUBLE_EQ(l.valores.gReeRepRes.documentos.Items(1).vlrReeRepRes, 4);
  EXPECT_EQ(l.valores.gReeRepRes.documentos.Items(1).fornec.CNPJCPF, "12345678909");
  EXPECT_EQ(l.valores.trib.gIBSCBS.CST, dfe::cst000);
  EXPECT_DOUBLE_EQ(l.valores.trib.gIBSCBS.gDif.pDifUF, 1.5);
  // Written again from what was read, the document is the same.
  EXPECT_EQ(c.Rps(lida), rps);

  // Foreign trade follows the event; the Canadian dollar (BACEN 165) as ISO 4217 124.
  n.Servico.comExt.tpMoeda = 165;
  n.Servico.comExt.vServMoeda = 10.5;
  const std::string exportacao = c.Rps(n);
  EXPECT_NE(exportacao.find("</ns4:Eventos><ns4:Exportacao><ns4:ModoPrestacao>"),
            std::string::npos);
  EXPECT_NE(exportacao.find("<ns4:TipoMoeda>124</ns4:TipoMoeda><ns4:ValorServicoExportacao>10.50"),
            std::string::npos)
      << exportacao;
}

}  // namespace
}  // namespace nfse::teste
