#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "platform/rtl/files.h"

namespace nfse::teste {
namespace {

// The message in a plain ABRASF operation element; the answer element by name.
class TClienteABRASF : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;
#define QV_OP(metodo, resposta)                                                            \
  std::string metodo(const std::string&, const std::string& m) override {                  \
    SetMsgOrig(m);                                                                         \
    return Executar(#metodo, "<nfse:" #metodo ">" + m + "</nfse:" #metodo ">", {resposta}, \
                    NamespacesTeste());                                                    \
  }
  QV_OP(Recepcionar, "EnviarLoteRpsResposta")
  QV_OP(RecepcionarSincrono, "EnviarLoteRpsSincronoResposta")
  QV_OP(GerarNFSe, "GerarNfseResposta")
  QV_OP(ConsultarLote, "ConsultarLoteRpsResposta")
  QV_OP(ConsultarNFSePorFaixa, "ConsultarNfseFaixaResposta")
  QV_OP(ConsultarNFSe, "ConsultarNfseResposta")
  QV_OP(Cancelar, "CancelarNfseResposta")
#undef QV_OP
};

template <class Base, class Escritor, class Leitor>
class TProvedorBase : public Base {
public:
  using Base::Base;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& n) override {
    auto w = TNFSeWClass::Criar<Escritor>(*this);
    w->SetNFSe(n);
    return w;
  }
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& n) override {
    auto r = TNFSeRClass::Criar<Leitor>(*this);
    r->SetNFSe(n);
    return r;
  }
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo m) override {
    return std::make_unique<TClienteABRASF>(this->Owner(), m, this->ObterURLServico(m));
  }
};
using TProvedorV2 = TProvedorBase<TRUViNFSeProviderABRASFv2, TNFSeW_ABRASFv2, TNFSeR_ABRASFv2>;
using TProvedorV1 = TProvedorBase<TRUViNFSeProviderABRASFv1, TNFSeW_ABRASFv1, TNFSeR_ABRASFv1>;

// A component whose municipality is served by the base under test at the peer, with signed
// RPS and batches and the schema check left to the outside judge.
template <class P>
struct TCenarioBase {
  explicit TCenarioBase(const std::string& versao) {
    t.nfse.Provedores().Registrar(
        versao == "1.00" ? "TRUViNFSeProviderWebISS" : "TRUViNFSeProviderWebISS202",
        TRUViNFSeXProvider::Criar<P>);
    MunicipioABRASF(t, "WebISS", versao, peer.Url());
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    Provedor().ConfigSchemas().Validar = false;
    Provedor().ConfigAssinar().Rps = true;
    Provedor().ConfigAssinar().LoteRps = true;
  }
  P& Provedor() { return dynamic_cast<P&>(*t.nfse.Provider()); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

const std::string kCompNfse1 =
    "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N101\"><Numero>101</Numero>"
    "<CodigoVerificacao>AB12</CodigoVerificacao><DataEmissao>2024-03-14T10:31:00</DataEmissao>"
    "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"
    "<Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
    "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
const std::string kCompNfse2 =
    "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N102\"><Numero>102</Numero>"
    "<CodigoVerificacao>CD34</CodigoVerificacao><DataEmissao>2024-03-14T10:32:00</DataEmissao>"
    "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
    "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";

void ValidarNasTresVersoes(const std::string& xml) {
  for (const auto& [pasta, xsd] :
       {std::pair{"2.01", "nfse_v2_01.xsd"}, std::pair{"2.02", "nfse_v2_02.xsd"},
        std::pair{"2.04", "nfse_v2-04.xsd"}}) {
    const TResultado v = ValidarSchema(xml, pasta, xsd);
    EXPECT_TRUE(v.ok) << pasta << ": " << v.saida;
  }
}

// A synchronous batch of two notes: the exact message, valid for the official 2.0x schemas,
// both signatures verified; the answer's notes loaded into the notes they came from (the
// second, without RPS, by its number) and its L000 message an alert.
TEST(ProvedorABRASFv2, LoteSincronoAssinadoEValido) {
  QV_REQUIRE_SCHEMAS();
  TCenarioBase<TProvedorV2> c("2.02");
  c.peer.Responder(Envelope(
      "<RecepcionarSincronoResponse><EnviarLoteRpsSincronoResposta xmlns=\"" +
      std::string(kABRASFv2Namespace) +
      "\"><NumeroLote>7</NumeroLote><DataRecebimento>"
      "2024-03-14T10:31:00</DataRecebimento><Protocolo>P7</Protocolo><ListaNfse>" +
      kCompNfse1 + kCompNfse2 +
      "<ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>A1</Codigo>"
      "<Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemAlertaRetorno></ListaNfse>"
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Lote aceito"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>"
      "</RecepcionarSincronoResponse>"));
  c.t.Notas(2);
  c.t.nfse.NotasFiscais().Items(1).NFSe().Numero = "102";
  c.t.nfse.Emitir("7", meLoteSincrono, false);

  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  ConferirFixture("abrasf-v2-lote-sincrono.xml", r.ArquivoEnvio);
  EXPECT_EQ(r.ArquivoEnvio.rfind("<EnviarLoteRpsSincronoEnvio xmlns=\"" +
                                     std::string(kABRASFv2Namespace) +
                                     "\"><LoteRps Id=\"Lote_7\" versao=\"2.00\">",
                                 0),
            0u);
  EXPECT_EQ(r.ArquivoEnvio.find("<?xml"), std::string::npos);
  EXPECT_LT(r.ArquivoEnvio.find("<Numero>1</Numero>"), r.ArquivoEnvio.find("<Numero>2</Numero>"));
  for (const auto& [pasta, xsd] :
       {std::pair{"2.01", "nfse_v2_01.xsd"}, std::pair{"2.02", "nfse_v2_02.xsd"}}) {
    const TResultado v = ValidarSchema(r.ArquivoEnvio, pasta, xsd);
    EXPECT_TRUE(v.ok) << pasta << ": " << v.saida;
  }
  const TResultado a =
      VerificarAssinaturaIds(r.ArquivoEnvio, {"LoteRps", "InfDeclaracaoPrestacaoServico"});
  EXPECT_TRUE(a.ok) << a.saida;

  EXPECT_EQ(r.Protocolo, "P7");
  EXPECT_EQ(CodigosDe(r.Alertas), (std::vector<std::string>{"L000", "A1"}));
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0).NumeroRps, "1");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "101");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, "AB12");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().CodigoVerificacao, "CD34");
  EXPECT_TRUE(c.t.nfse.NotasFiscais().Items(1).Confirmada);
}

// Requests refused before anything is sent, each with its codes in order.
TEST(ProvedorABRASFv2, PedidosRecusadosAntesDoEnvio) {
  TCenarioBase<TProvedorV2> c("2.02");
  struct Caso {
    const char* nome;
    std::function<const TNFSeWebserviceResponse&(TCenarioPipeline&)> executar;
    std::vector<std::string> codigos;
  };
  const Caso casos[] = {
      {"unitário sem lote",
       [](TCenarioPipeline& t) -> const TNFSeWebserviceResponse& {
         t.Notas(1);
         t.nfse.Emitir("", meUnitario, false);
         return t.nfse.WebService().Emite;
       },
       {"X111"}},
      {"lote vazio",
       [](TCenarioPipeline& t) -> const TNFSeWebserviceResponse& {
         t.nfse.NotasFiscais().Clear();
         t.nfse.Emitir("", meLoteSincrono, false);
         return t.nfse.WebService().Emite;
       },
       {"X111", "X002", "X005"}},
      {"por chave",
       [](TCenarioPipeline& t) -> const TNFSeWebserviceResponse& {
         t.nfse.ConsultarNFSePorChave("31062002211222333000181000000000000101");
         return t.nfse.WebService().ConsultaNFSe;
       },
       {"X001"}},
      {"lote sem protocolo",
       [](TCenarioPipeline& t) -> const TNFSeWebserviceResponse& {
         t.nfse.ConsultarLoteRps("");
         return t.nfse.WebService().ConsultaLoteRps;
       },
       {"X101"}},
      {"cancelamento sem número",
       [](TCenarioPipeline& t) -> const TNFSeWebserviceResponse& {
         TInfCancelamento inf;
         inf.CodCancelamento = "1";
         t.nfse.CancelarNFSe(inf);
         return t.nfse.WebService().CancelaNFSe;
       },
       {"X108"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const TNFSeWebserviceResponse& r = k.executar(c.t);
    EXPECT_EQ(CodigosDe(r.Erros), k.codigos);
    EXPECT_FALSE(r.Sucesso);
  }
  EXPECT_TRUE(c.peer.Pedidos().empty());
  EXPECT_EQ(c.t.nfse.WebService().ConsultaNFSe.Metodo, tmConsultarNFSePorChave);
}

// A query by one number goes out as a range with the initial number only, its digits; the
// answer's notes replace the list, in answer order.
TEST(ProvedorABRASFv2, ConsultaPorNumeroComoFaixa) {
  TCenarioBase<TProvedorV2> c("2.02");
  c.peer.Responder(Envelope("<R><ConsultarNfseFaixaResposta><ListaNfse>" + kCompNfse2 + kCompNfse1 +
                            "</ListaNfse></ConsultarNfseFaixaResposta></R>"));
  c.t.Notas(1);
  c.t.nfse.ConsultarNFSePorNumero("0012-A");
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  ConferirFixture("abrasf-v2-consulta-faixa.xml", r.ArquivoEnvio);
  // 2.04 wants the final number always; the 2.0x base sends it for a true range.
  if (!qvtest::SchemasDir().empty())
    for (const auto& [pasta, xsd] :
         {std::pair{"2.01", "nfse_v2_01.xsd"}, std::pair{"2.02", "nfse_v2_02.xsd"}}) {
      const TResultado v = ValidarSchema(r.ArquivoEnvio, pasta, xsd);
      EXPECT_TRUE(v.ok) << pasta << ": " << v.saida;
    }
  EXPECT_NE(r.ArquivoEnvio.find("<Faixa><NumeroNfseInicial>0012</NumeroNfseInicial></Faixa>"),
            std::string::npos);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "ConsultarNFSePorFaixa");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "102");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "101");

  c.t.nfse.ConsultarNFSePorFaixa("10", "12");
  const std::string faixa = c.t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_NE(
      faixa.find("<NumeroNfseInicial>10</NumeroNfseInicial><NumeroNfseFinal>12</NumeroNfseFinal>"),
      std::string::npos);
  if (!qvtest::SchemasDir().empty()) ValidarNasTresVersoes(faixa);
}

// Answers of the municipality: messages split by L000, the cancellation confirmed and kept
// as a document with the request sent, the missing parts and an empty answer.
TEST(ProvedorABRASFv2, RespostasDoMunicipio) {
  QV_REQUIRE_SCHEMAS();
  TCenarioBase<TProvedorV2> c("2.02");
  c.Provedor().ConfigAssinar().CancelarNFSe = true;
  c.t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  c.t.nfse.Configuracoes().Arquivos().SetPathCan(c.t.pasta.File("can"));
  const std::string cancelamento = Fixture("resposta-cancelamento-v2.xml");
  struct Caso {
    const char* nome;
    std::string corpo;
    std::vector<std::string> erros;
  };
  const Caso casos[] = {
      {"confirmado", cancelamento, {}},
      {"sem NfseCancelamento",
       "<R><CancelarNfseResposta><RetCancelamento/></CancelarNfseResposta></R>",
       {"X210"}},
      {"sem retorno",
       "<R><CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo>"
       "<Mensagem>NFS-e inexistente</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>L000"
       "</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
       "</CancelarNfseResposta></R>",
       {"E160", "X209"}},
      {"vazia", "", {"X201"}},
      {"falha SOAP",
       "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Servico indisponivel"
       "</faultstring></soap:Fault>",
       {"X999"}},
      {"data inválida",
       "<R><CancelarNfseResposta><RetCancelamento><NfseCancelamento><DataHora>ontem</DataHora>"
       "</NfseCancelamento></RetCancelamento></CancelarNfseResposta></R>",
       {"X999"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    c.peer.Responder(Envelope(k.corpo));
    TInfCancelamento inf;
    inf.NumeroNFSe = "101";
    inf.CodCancelamento = "2";
    c.t.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
    EXPECT_EQ(CodigosDe(r.Erros), k.erros);
    if (std::string(k.nome) == "falha SOAP") {
      EXPECT_NE(r.Erros.Items(0).Descricao.find("soap:Server - Servico indisponivel"),
                std::string::npos)
          << r.Erros.Items(0).Descricao;
    }
    if (std::string(k.nome) == "sem retorno") {
      EXPECT_EQ(CodigosDe(r.Alertas), std::vector<std::string>{"L000"});
    }
    if (!k.erros.empty()) {
      EXPECT_NE(r.RetCancelamento.Sucesso, "Sim");
      continue;
    }
    ConferirFixture("abrasf-v2-cancelamento.xml", r.ArquivoEnvio);
    ValidarNasTresVersoes(r.ArquivoEnvio);
    const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {"InfPedidoCancelamento"});
    EXPECT_TRUE(a.ok) << a.saida;
    EXPECT_EQ(r.RetCancelamento.Sucesso, "Sim");
    EXPECT_EQ(r.RetCancelamento.Situacao, "Cancelado");
    EXPECT_EQ(r.RetCancelamento.Pedido.IdentificacaoNfse.Numero, "101");
    // The echoed identifier names the file, with only safe characters left.
    EXPECT_EQ(rtl::ExtractFileName(r.PathNome), "Canc_101-procCancNFSe.xml");
    const std::string doc = qvtest::ReadFile(r.PathNome);
    EXPECT_EQ(doc.find("<Cancelamento xmlns=\"" + std::string(kABRASFv2Namespace) + "\"><Pedido>"),
              doc.find("<Cancelamento"));
    EXPECT_NE(doc.find("<CodigoCancelamento>2</CodigoCancelamento>"), std::string::npos);
    EXPECT_NE(doc.find("<DataHora>2024-03-15T09:00:00</DataHora></Cancelamento>"),
              std::string::npos);
  }
}

// The 1.00 base: only the asynchronous batch, carrying Cnpj and no version, valid for the
// official 1.00 schema and signed.
TEST(ProvedorABRASFv1, LoteAssincronoValidoEAssinado) {
  QV_REQUIRE_SCHEMAS();
  TCenarioBase<TProvedorV1> c("1.00");
  // The official 1.00 schema names the identifier "id" and knows natures 50 to 79 only.
  c.Provedor().ConfigGeral().Identificador = "id";
  c.t.Notas(2);
  for (int i = 0; i < 2; ++i) {
    TNFSe& n = c.t.nfse.NotasFiscais().Items(i).NFSe();
    n.NaturezaOperacao = no50;
    n.ConstrucaoCivil = {};
  }
  c.t.nfse.Emitir("3", meLoteSincrono, false);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().Emite.Erros), std::vector<std::string>{"X001"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.peer.Responder(
      Envelope("<R><EnviarLoteRpsResposta><NumeroLote>3</NumeroLote>"
               "<DataRecebimento>2024-03-14T10:31:00</DataRecebimento>"
               "<Protocolo>P3</Protocolo></EnviarLoteRpsResposta></R>"));
  c.t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
  c.t.nfse.Emitir("3", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "P3");
  ConferirFixture("abrasf-v1-lote.xml", r.ArquivoEnvio);
  EXPECT_NE(r.ArquivoEnvio.find("<LoteRps id=\"Lote_3\"><NumeroLote>3</NumeroLote><Cnpj>"),
            std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<QuantidadeRps>2</QuantidadeRps>"), std::string::npos);
  EXPECT_EQ(r.ArquivoEnvio.find("CpfCnpj></LoteRps"), std::string::npos);
  const TResultado v = ValidarSchema(r.ArquivoEnvio, "1.00", "nfse.xsd");
  EXPECT_TRUE(v.ok) << v.saida;
  const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {"LoteRps", "InfRps"});
  EXPECT_TRUE(a.ok) << a.saida;
}

}  // namespace
}  // namespace nfse::teste
