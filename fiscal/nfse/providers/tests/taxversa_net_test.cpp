// TaxTecnologia 2.04 and VersaTecnologia 2.00 to 2.04 on the local peer: the services INI row
// makes each class; every service goes out as its reviewed golden "<suffix>-<service>.xml"
// says (the SOAP action prefix and namespaces of the municipality's INI keys, header and
// message escaped in "ns1:<Op>Request"), signed where each signs, the 2.04 messages judged by
// the ABRASF 2.04 schema; and the writers' aliquots, the 2.04 groups, the cancellations, the
// retention codes and the namespaces of each environment.
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/taxtecnologia_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/providers/versatecnologia_abrasf.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kWsdlProTV = "https://ns.exemplo.invalid/tv/wsdl";
constexpr const char* kWsdlHomTV = "https://ns.exemplo.invalid/tv/wsdl-hom";
constexpr const char* kXmlProTV = "https://ns.exemplo.invalid/tv/nfse.xsd";
constexpr const char* kXmlHomTV = "https://ns.exemplo.invalid/tv/nfse-hom.xsd";
constexpr const char* kAcaoProTV = "https://acao.exemplo.invalid/tv/";
constexpr const char* kAcaoHomTV = "https://acao.exemplo.invalid/tv-hom/";
constexpr const char* kAbrasf2TV = "http://www.abrasf.org.br/nfse.xsd";

struct TVarianteTV {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  std::type_index classe;
};
const TVarianteTV kVariantesTV[] = {
    {"TaxTecnologia", "2.04", "taxtecnologia204", typeid(TRUViNFSeProviderTaxTecnologia204)},
    {"VersaTecnologia", "2.00", "versatecnologia200",
     typeid(TRUViNFSeProviderVersaTecnologia200)},
    {"VersaTecnologia", "2.01", "versatecnologia201",
     typeid(TRUViNFSeProviderVersaTecnologia201)},
    {"VersaTecnologia", "2.02", "versatecnologia202",
     typeid(TRUViNFSeProviderVersaTecnologia202)},
    {"VersaTecnologia", "2.04", "versatecnologia204",
     typeid(TRUViNFSeProviderVersaTecnologia204)},
};
const TServicos kServicosTV = {svLote, svSincrono, svGerar, svConsultaLote, svFaixa,
                               svRps, svPrestado, svTomado, svCancelamento, svSubstituicao};

// Municipality 3106200 served by the variant, with both environments' keys unless `hom` is
// false (then no homologation URL either); no schema check (the judges run apart).
struct TCenarioTV {
  TCenarioTV(const TVarianteTV& v, dfe::TRUViTipoAmbiente ambiente = dfe::taProducao,
             const std::string& params = "", bool hom = true) {
    const std::string url = peer.Url();
    t.nfse.Configuracoes().WebServices().SetAmbiente(ambiente);
    std::string ini = "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" +
                      std::string(v.provedor) + "\r\nVersao=" + v.versao +
                      "\r\nProRecepcionar=" + url + "\r\nProNameSpace=" + kWsdlProTV +
                      "\r\nProXMLNameSpace=" + kXmlProTV + "\r\nProSoapAction=" + kAcaoProTV +
                      "\r\nParams=" + params + "\r\n";
    if (hom)
      ini += "HomRecepcionar=" + url + "\r\nHomNameSpace=" + kWsdlHomTV +
             "\r\nHomXMLNameSpace=" + kXmlHomTV + "\r\nHomSoapAction=" + kAcaoHomTV + "\r\n";
    t.ServicosIni(ini, 3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><outputXML/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

const TVarianteTV& VarianteTV(const std::string& sufixo) {
  for (const TVarianteTV& v : kVariantesTV)
    if (sufixo == v.sufixo) return v;
  throw std::runtime_error(sufixo);
}

TEST(ProvedoresTaxVersa, RegistradosPelaVersao) {
  for (const TVarianteTV& v : kVariantesTV) {
    SCOPED_TRACE(v.sufixo);
    TCenarioTV c(v);
    IRUViNFSeXProvider& p = *c.t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), v.classe);
  }
  // TaxTecnologia whatever the version.
  TCenarioPipeline t;
  MunicipioABRASF(t, "TaxTecnologia", "2.01", "https://127.0.0.1:9/ws");
  ASSERT_NE(t.nfse.Provider(), nullptr);
  IRUViNFSeXProvider& p = *t.nfse.Provider();
  EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderTaxTecnologia204)));
}

// Every service of every variant goes out as its golden says; the server decodes exactly the
// message built and signed; the 2.04 messages (without IBS/CBS) are of the 2.04 schema.
TEST(ProvedoresTaxVersa, CadaServicoNoPar) {
  QV_REQUIRE_SCHEMAS();
  const std::vector<std::string> ids = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                        "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};
  for (const TVarianteTV& v : kVariantesTV) {
    TCenarioTV c(v);
    for (const TServico s : kServicosTV) {
      const std::string nome = std::string(v.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", PedidoGolden(q));
      EXPECT_EQ(q.Header("SOAPAction").rfind(kAcaoProTV, 0), 0u);
      EXPECT_NE(q.Body.find(std::string("xmlns:ns1=\"") + kWsdlProTV + "\""), std::string::npos);
      EXPECT_EQ(CargaMembro(q.Body, "nfseDadosMsg"), r.ArquivoEnvio);
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, ids);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
      if (std::string(v.versao) == "2.04") {
        // The municipality's message namespace stands where the schema has ABRASF's.
        const std::string msg = std::regex_replace(r.ArquivoEnvio, std::regex(kXmlProTV),
                                                   kAbrasf2TV);
        const TResultado x = ValidarSchema(msg, "2.04", "nfse_v2-04.xsd");
        EXPECT_TRUE(x.ok) << x.saida << "\n" << msg;
      }
    }
  }
}

// Aliquot 2 (percent): a fraction on Versa 2.00, a percentage on both 2.04 writers; the 2.04
// Servico always carries IdentifNaoExigibilidade ("0" when empty or not a number).
TEST(ProvedoresTaxVersa, AliquotaEGrupoServico204) {
  struct TCaso {
    const char* sufixo;
    const char* aliquota;
  };
  const TCaso casos[] = {{"versatecnologia200", "<Aliquota>0.0200</Aliquota>"},
                         {"taxtecnologia204", "<Aliquota>2.0000</Aliquota>"},
                         {"versatecnologia204", "<Aliquota>2.0000</Aliquota>"}};
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.sufixo);
    TCenarioTV c(VarianteTV(k.sufixo));
    TNFSe n = NotaRps();
    n.Servico.Valores.Aliquota = 2;
    n.Servico.IdentifNaoExigibilidade = "x1";
    const std::string xml = c.Rps(n);
    EXPECT_NE(xml.find(k.aliquota), std::string::npos) << xml;
    const bool v204 = std::string(k.sufixo).ends_with("204");
    EXPECT_EQ(xml.find("<IdentifNaoExigibilidade>0</IdentifNaoExigibilidade>") != std::string::npos,
              v204)
        << xml;
  }
  // Versa 2.04 writes a zero PIS, TaxTecnologia leaves it out.
  for (const char* sufixo : {"versatecnologia204", "taxtecnologia204"}) {
    SCOPED_TRACE(sufixo);
    TCenarioTV c(VarianteTV(sufixo));
    TNFSe n = NotaRps();
    n.Servico.Valores.ValorPis = 0;
    EXPECT_EQ(c.Rps(n).find("<ValorPis>0.00</ValorPis>") != std::string::npos,
              std::string(sufixo) == "versatecnologia204");
  }
  // Versa 2.01 takes the retained ISS into a zero ValorIss, and the note keeps it.
  TCenarioTV c(VarianteTV("versatecnologia201"));
  TNFSe& n = c.t.nfse.NotasFiscais().New().NFSe();
  n = NotaRps();
  n.Servico.Valores.ValorIss = 0;
  n.Servico.Valores.ValorIssRetido = 12.5;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<ValorIss>12.50</ValorIss>"), std::string::npos) << xml;
  EXPECT_EQ(n.Servico.Valores.ValorIss, 12.5);
}

// The IBS/CBS group only with Params GerarGrupoIBSCBS and data; then ABRASF's namespace, the
// generic schema name and no municipality folder.
TEST(ProvedoresTaxVersa, GrupoIBSCBS) {
  for (const char* sufixo : {"taxtecnologia204", "versatecnologia204"}) {
    SCOPED_TRACE(sufixo);
    TNFSe comDados = NotaRps();
    comDados.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst200;
    comDados.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";
    {
      TCenarioTV c(VarianteTV(sufixo));
      EXPECT_EQ(c.Rps(comDados).find("<IBSCBS>"), std::string::npos);
      EXPECT_EQ(c.Provedor().ConfigMsgDados().LoteRps.xmlns, kXmlProTV);
      EXPECT_EQ(c.Provedor().ConfigSchemas().Recepcionar, "nfse_v204.xsd");
    }
    TCenarioTV c(VarianteTV(sufixo), dfe::taProducao, "GerarGrupoIBSCBS:");
    EXPECT_NE(c.Rps(comDados).find("<IBSCBS>"), std::string::npos);
    EXPECT_EQ(c.Rps(NotaRps()).find("<IBSCBS>"), std::string::npos);
    EXPECT_EQ(c.Provedor().ConfigMsgDados().LoteRps.xmlns, kAbrasf2TV);
    EXPECT_NE(c.Provedor().ConfigMsgDados().DadosCabecalho.find(kAbrasf2TV), std::string::npos);
    EXPECT_EQ(c.Provedor().ConfigSchemas().Recepcionar, "nfse.xsd");
    EXPECT_EQ(c.Provedor().GetSchemaPath().find("3106200"), std::string::npos);
  }
}

// The cancellations: the 2.04 ones bare, unsigned and in the component's municipality; 2.01's
// with its Id only, signed; 2.02's the ABRASF 2 base's. Values are escaped.
TEST(ProvedoresTaxVersa, Cancelamento) {
  struct TCaso {
    const char* sufixo;
    const char* abertura;
    const char* municipio;
    bool assinado;
  };
  const TCaso casos[] = {
      {"taxtecnologia204", "<InfPedidoCancelamento>", "3106200", false},
      {"versatecnologia204", "<InfPedidoCancelamento>", "3106200", false},
      {"versatecnologia201", "<InfPedidoCancelamento Id=\"Canc_", "3106200", true},
      {"versatecnologia202", "<InfPedidoCancelamento xmlns=", "3550308", true},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.sufixo);
    TCenarioTV c(VarianteTV(k.sufixo));
    TInfCancelamento inf;
    inf.NumeroNFSe = "9&<1>";
    inf.CodCancelamento = "2";
    inf.CodMunicipio = 3550308;
    c.t.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
    const std::string& m = r.ArquivoEnvio;
    EXPECT_NE(m.find(k.abertura), std::string::npos) << m;
    EXPECT_NE(m.find("<Numero>9&amp;&lt;1&gt;</Numero>"), std::string::npos) << m;
    EXPECT_NE(m.find(std::string("<CodigoMunicipio>") + k.municipio + "</CodigoMunicipio>"),
              std::string::npos)
        << m;
    EXPECT_EQ(m.find("<Signature") != std::string::npos, k.assinado) << m;
    EXPECT_EQ(r.InfCancelamento.CodMunicipio, 3550308);
    const TResultado b = BemFormado(m);
    EXPECT_TRUE(b.ok) << b.saida;
  }
}

TEST(ProvedoresTaxVersa, ResponsavelRetencao) {
  for (const char* sufixo : {"taxtecnologia204", "versatecnologia200", "versatecnologia204"}) {
    SCOPED_TRACE(sufixo);
    TCenarioTV c(VarianteTV(sufixo));
    IRUViNFSeXProvider& p = *c.t.nfse.Provider();
    bool ok = true;
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, "3"), rtTomador);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, "2"), rtPrestador);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToResponsavelRetencao(ok, ""), rtNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.ResponsavelRetencaoToStr(rtIntermediario), "");
    EXPECT_EQ(p.ResponsavelRetencaoToStr(rtTomador), "1");
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(rtPrestador), "2 - Prestador");
    EXPECT_EQ(p.ResponsavelRetencaoDescricao(rtIntermediario), "");
  }
}

// Homologation: TaxTecnologia's header and messages in the homologation message namespace,
// its schemas under the municipality's Homologacao folder; Versa 2.04's header there and its
// messages in the production one; both under the homologation action prefix and WSDL
// namespace. Without a homologation URL, every service refuses and nothing is sent.
TEST(ProvedoresTaxVersa, Homologacao) {
  {
    TCenarioTV c(VarianteTV("taxtecnologia204"), dfe::taHomologacao);
    EXPECT_NE(c.Provedor().ConfigMsgDados().DadosCabecalho.find(kXmlHomTV), std::string::npos);
    EXPECT_EQ(c.Provedor().ConfigMsgDados().LoteRps.xmlns, kXmlHomTV);
    EXPECT_TRUE(c.Provedor().GetSchemaPath().ends_with("/3106200/Homologacao"))
        << c.Provedor().GetSchemaPath();
    c.Rodar(svLote);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kAcaoHomTV) + "RecepcionarLoteRps");
    EXPECT_NE(q.Body.find(std::string("xmlns:ns1=\"") + kWsdlHomTV + "\""), std::string::npos);
  }
  {
    TCenarioTV c(VarianteTV("versatecnologia204"), dfe::taHomologacao);
    EXPECT_NE(c.Provedor().ConfigMsgDados().DadosCabecalho.find(kXmlHomTV), std::string::npos);
    EXPECT_EQ(c.Provedor().ConfigMsgDados().LoteRps.xmlns, kXmlProTV);
    EXPECT_TRUE(c.Provedor().GetSchemaPath().ends_with("/3106200"));
  }
  TCenarioTV c(VarianteTV("versatecnologia204"), dfe::taHomologacao, "", false);
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r),
            "X999 Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato "
            "com a Prefeitura ou Provedor.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), 0u);
}

// An answer sent as escaped text inside outputXML is read as elements.
TEST(ProvedoresTaxVersa, RespostaEscapada) {
  TCenarioTV c(VarianteTV("versatecnologia204"));
  c.peer.Responder(Envelope(
      "<ns1:RecepcionarLoteRpsResponse xmlns:ns1=\"" + std::string(kWsdlProTV) +
      "\"><outputXML>" +
      EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsResposta xmlns=\"" +
                      std::string(kXmlProTV) + "\"><NumeroLote>5</NumeroLote><DataRecebimento>"
                      "2024-03-14T10:31:00</DataRecebimento><Protocolo>TV-9</Protocolo>"
                      "</EnviarLoteRpsResposta>") +
      "</outputXML></ns1:RecepcionarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "TV-9");
}

}  // namespace
}  // namespace nfse::teste
