// The ABRASF 1 family (abrasf1_familia), Ginfes, ISSIntel and ISSFortaleza on the local peer:
// the services INI row makes each member's class whatever the version; every service of each member goes out as its reviewed
// golden "<suffix>-<service>.xml" says (method, path, SOAP action, content type and the whole
// envelope, signatures blanked); every signed message verified by xmlsec1, every envelope and
// carried message judged by xmllint, the plain-note batches by the ABRASF 1.00 schema.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/abrasf1_familia.h"
#include "fiscal/nfse/providers/ginfes_abrasf.h"
#include "fiscal/nfse/providers/issfortaleza_abrasf.h"
#include "fiscal/nfse/providers/issintel_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsMensagemA1 = "https://ns.exemplo.invalid/iss/nfse.xsd";
constexpr const char* kDominioHorus = "horus.exemplo.invalid";
constexpr const char* kNsRecife = "https://ns.exemplo.invalid/WSNacional/XSD/1/nfse_recife_v01.xsd";
constexpr const char* kNsRio = "https://ns.exemplo.invalid/WSNacional/XSD/1/nfse_pcrj_v01.xsd";
constexpr const char* kNsSJP = "https://ns.exemplo.invalid/isssjp";
const TServicos kV1Gerar = {svLote, svGerar, svSituacao, svConsultaLote,
                            svRps, svNfse, svCancelamento};

struct TMembroFamilia {
  const char* provedor;
  const char* sufixo;
  std::type_index classe;
  TServicos servicos;
  const char* nsServico;  // ProNameSpace / HomNameSpace
  bool certificado;       // the client certificate goes with the request
  const char* params = "";
  // The elements of the body in which the message travels as text (the first found).
  std::vector<const char*> cargas = {};
  // The batch judged by the ABRASF 1.00 schema. Kalana, ISSRecife and ISSRio are not: their
  // systems name the identifier "Id" (ISSRecife's also takes ValorTotalRecebido), where the
  // 1.00 schema has "id" and no such element; their own schemas are not carried.
  bool schema = false;
  const char* nsXml = kNsMensagemA1;  // ProXMLNameSpace / HomXMLNameSpace
};

const std::vector<TMembroFamilia>& Familia() {
  static const std::vector<TMembroFamilia> m = {
      {"geNFe", "genfe", typeid(TRUViNFSeProvidergeNFe), kV1, kNsFornecedor, false, "",
       {"inputXML"}, true},
      {"GovBr", "govbr", typeid(TRUViNFSeProviderGovBr), kV1, kNsFornecedor, false, "",
       {"tem:xmlEnvio"}},
      {"Horus", "horus", typeid(TRUViNFSeProviderHorus), kV1, kDominioHorus, true,
       "AliasCidade:bh", {"xml"}},
      {"Kalana", "kalana", typeid(TRUViNFSeProviderKalana), kV1, kNsFornecedor, false, "",
       {"nfseDadosMsg"}},
      {"Lexsom", "lexsom", typeid(TRUViNFSeProviderLexsom), kV1, kNsFornecedor, false, "", {},
       true},
      {"ISSCuritiba", "isscuritiba", typeid(TRUViNFSeProviderISSCuritiba), kV1, kNsFornecedor,
       true},
      {"ISSNatal", "issnatal", typeid(TRUViNFSeProviderISSNatal), kV1, kNsFornecedor, true, "",
       {"nfseDadosMsg"}},
      {"FISSLex", "fisslex", typeid(TRUViNFSeProviderFISSLex), kV1, kNsFornecedor, true, "",
       {"fiss:Enviarloterpsenvio", "fiss:Cancelarnfseenvio"}, true},
      {"ISSRecife", "issrecife", typeid(TRUViNFSeProviderISSRecife), kV1Gerar, kNsFornecedor,
       true, "", {"inputXML"}, false, kNsRecife},
      {"ISSRio", "issrio", typeid(TRUViNFSeProviderISSRio), kV1Gerar, kNsFornecedor, true, "",
       {"inputXML"}, false, kNsRio},
      {"ISSSalvador", "isssalvador", typeid(TRUViNFSeProviderISSSalvador),
       {svLote, svSituacao, svConsultaLote, svRps, svNfse}, kNsFornecedor, true, "",
       {"tem:loteXML", "tem:consultaxml"}, true},
      {"ISSSJP", "isssjp", typeid(TRUViNFSeProviderISSSJP), kV1, kNsSJP, true, "", {"arg1"}},
      {"MetropolisWeb", "metropolisweb", typeid(TRUViNFSeProviderMetropolisWeb), kV1,
       kNsFornecedor, false, "", {"nfseDadosMsg"}},
      {"Ginfes", "ginfes", typeid(TRUViNFSeProviderGinfes), kV1, kNsFornecedor, true, "",
       {"arg1"}, false, "https://ns.exemplo.invalid/ginfes"},
      {"ISSIntel", "issintel", typeid(TRUViNFSeProviderISSIntel), kV1, kNsFornecedor, true},
      {"ISSFortaleza", "issfortaleza", typeid(TRUViNFSeProviderISSFortaleza), kV1, kNsFornecedor,
       true, "",
       {"EnviarLoteRpsEnvio", "ConsultarLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
        "ConsultarNfseRpsEnvio", "ConsultarNfseEnvio", "CancelarNfseEnvio"},
       false, "https://ns.exemplo.invalid/ginfes"},
  };
  return m;
}

struct TCenarioFamilia {
  explicit TCenarioFamilia(const TMembroFamilia& m, const std::string& versao = "1.00") {
    const std::string url = peer.Url();
    t.ServicosIni("[" + std::string(m.provedor) + "]\r\nProNameSpace=" + m.nsServico +
                      "\r\nHomNameSpace=" + m.nsServico + "\r\nProXMLNameSpace=" + m.nsXml +
                      "\r\nHomXMLNameSpace=" + m.nsXml +
                      "\r\nProSoapAction=urn:servico#\r\nHomSoapAction=urn:servico#" +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + m.provedor +
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\nParams=" + m.params + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().Emitente().WSChaveAcesso = "chave&<acesso>";
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

// A note the ABRASF 1.00 schema takes: natureza 50 and no civil construction.
void NotaDoSchema(TCenarioPipeline& t) {
  t.nfse.NotasFiscais().Clear();
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.NaturezaOperacao = no50;
  n.ConstrucaoCivil = {};
  n.Servico.Discriminacao = "Peças & serviços";
}

TEST(ProvedoresABRASF1Familia, RegistradosPelaTabelaEmQualquerVersao) {
  for (const TMembroFamilia& m : Familia())
    for (const char* versao : {"1.00", "2.04"}) {
      SCOPED_TRACE(std::string(m.provedor) + " " + versao);
      TCenarioPipeline t;
      MunicipioABRASF(t, m.provedor, versao, "https://127.0.0.1:9/ws");
      ASSERT_NE(t.nfse.Provider(), nullptr);
      IRUViNFSeXProvider& p = *t.nfse.Provider();
      EXPECT_EQ(std::type_index(typeid(p)), m.classe);
    }
}

// Every service of every member goes out as its golden says; what it carries is XML, signed
// where its member signs, and of the official schema where the note is.
TEST(ProvedoresABRASF1Familia, CadaServicoNoPar) {
  QV_REQUIRE_SCHEMAS();
  const std::vector<std::string> ids = {"LoteRps", "InfRps", "InfPedidoCancelamento", "Rps",
                                        "ConsultarLoteRpsEnvio", "ConsultarNfseEnvio",
                                        "ConsultarSituacaoLoteRpsEnvio", "ConsultarNfseRpsEnvio"};
  for (const TMembroFamilia& m : Familia()) {
    TCenarioFamilia c(m);
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      if (s == svLote) NotaDoSchema(c.t);
      const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", PedidoGolden(q));
      EXPECT_EQ(q.ClientSubject.empty(), !m.certificado) << q.ClientSubject;
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida;
      for (const char* elemento : m.cargas) {
        if (q.Body.find("<" + std::string(elemento) + ">") == std::string::npos) continue;
        const std::string carga = CargaMembro(q.Body, elemento);
        EXPECT_EQ(carga, r.ArquivoEnvio);
        const TResultado b = BemFormado(carga);
        EXPECT_TRUE(b.ok) << b.saida;
        break;
      }
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, ids);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
      if (s == svLote && m.schema) {
        const TResultado v = ValidarSchema(r.ArquivoEnvio, "1.00", "nfse.xsd");
        EXPECT_TRUE(v.ok) << v.saida;
      }
    }
  }
}

}  // namespace
}  // namespace nfse::teste
