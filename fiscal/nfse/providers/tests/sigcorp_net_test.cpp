// SigCorp's ABRASF 2.03 and 2.04 on the local peer: the services INI makes each (and the own
// API for a municipality without a version); every service goes out as its reviewed golden
// says, well-formed, its carried message the one built and signed (xmlsec1); the SubVersao
// request form, the SOAP actions of the INI, the DANFSE saved only when it is a PDF, and the
// 2.03 cancellation answer; the own API's single DPS with its headers, its answers, the batch
// query loading the note of its DPS number, and paths made for one request only.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/providers/sigcorp_abrasf.h"
#include "fiscal/nfse/providers/sigcorp_api.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsSigCorp = "https://ws.sigcorp.exemplo.invalid/nfse";
constexpr const char* kX214 =
    "X214 Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.\n";
const std::vector<std::string> kIdsSigCorp = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                              "InfPedidoCancelamento", "Rps",
                                              "SubstituicaoNfse"};

std::string SemPortaSigCorp(const std::string& texto) {
  static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
  return std::regex_replace(texto, porta, "127.0.0.1:PORTA");
}

// Municipality 3106200 on SigCorp `versao` at the peer, its DANFSE there too, `extra` more
// keys of its section; credentials set, no schema check (the judges run apart), no follow-up
// queries.
struct TCenarioSigCorp {
  TCenarioSigCorp(const std::string& versao, const std::string& extra) {
    const std::string url = peer.Url();
    t.ServicosIni("[SigCorp]\r\nVersao=1.01\r\nParams=APIPropria:\r\n[3106200]\r\nNome=Belo "
                  "Horizonte\r\nUF=MG\r\nProvedor=SigCorp\r\nVersao=" + versao +
                      "\r\nProNameSpace=" + kNsSigCorp + "\r\nHomNameSpace=" + kNsSigCorp +
                      "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                      "\r\nProObterDANFSE=" + url + "\r\nHomObterDANFSE=" + url + "\r\n" + extra,
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

TEST(ProvedorSigCorp, VersoesDoINI) {
  struct TCaso {
    const char* municipio;
    const std::type_info* classe;
  };
  const TCaso casos[] = {
      {"", &typeid(TRUViNFSeProviderSigCorpAPIPropria)},
      {"Versao=2.03\r\n", &typeid(TRUViNFSeProviderSigCorp203)},
      {"Versao=2.04\r\n", &typeid(TRUViNFSeProviderSigCorp204)},
      {"Versao=2.02\r\n", nullptr},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.municipio);
    TCenarioPipeline t;
    t.ServicosIni(std::string("[SigCorp]\r\nVersao=1.01\r\nParams=APIPropria:|"
                              "ServicosPadraoNacional:ConsultarNFSePorChave,ConsultarEvento,"
                              "ConsultarDFe,ConsultarParam,LinkNFSe\r\n[3106200]\r\nNome=Belo "
                              "Horizonte\r\nUF=MG\r\nProvedor=SigCorp\r\n") +
                      c.municipio,
                  3106200);
    if (c.classe == nullptr) {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
      continue;
    }
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*c.classe));
  }
}

TEST(ProvedorSigCorp, CadaServicoNoPar) {
  struct TVersao {
    const char* versao;
    const char* sufixo;
    const char* extra;
  };
  const TVersao versoes[] = {{"2.03", "sigcorp203", ""},
                             {"2.04", "sigcorp204", "Params=SubVersao:1\r\n"}};
  for (const TVersao& v : versoes) {
    TCenarioSigCorp c(v.versao, v.extra);
    const bool escapado = *v.extra != '\0';
    for (const auto s : kServicosABRASF2) {
      const std::string nome = std::string(v.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", SemPortaSigCorp(PedidoGolden(q)));
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      EXPECT_EQ(CargaMembro(q.Body, escapado ? "nfseDadosMsg" : "xml"), r.ArquivoEnvio);
      const TResultado bem = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsSigCorp);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// The action is the INI's SoapAction, else its NameSpace, then "#" and the operation; without
// SubVersao 1 the message goes in CDATA inside ws:<op>/xml and no header is sent.
TEST(ProvedorSigCorp, AcoesEFormas) {
  struct TCaso {
    const char* extra;
    std::string acao;
    const char* elemento;
  };
  const TCaso casos[] = {
      {"ProSoapAction=nfs\r\nHomSoapAction=nfs\r\n", "nfs#CancelarNfse", "<ws:CancelarNfse><xml>"},
      {"", std::string(kNsSigCorp) + "#CancelarNfse", "<ws:CancelarNfse><xml><![CDATA[<"},
      {"Params=SubVersao:1\r\n", std::string(kNsSigCorp) + "#CancelarNfse",
       "<ws:CancelarNfseRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.04\""},
      {"Params=SubVersao:2\r\n", std::string(kNsSigCorp) + "#CancelarNfse",
       "<ws:CancelarNfse><xml><![CDATA[<"},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.extra);
    TCenarioSigCorp c("2.04", k.extra);
    c.Rodar(svCancelamento);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), k.acao);
    EXPECT_NE(q.Body.find(std::string("xmlns:ws=\"") + kNsSigCorp + "\""), std::string::npos);
    EXPECT_NE(q.Body.find(k.elemento), std::string::npos) << q.Body;
  }
}

// Only an answer that starts as a PDF is the DANFSE, saved under the key; the not-found JSON
// gives X214, a JSON without messages too, a JSON with messages its messages; none leaves a
// file. The key is one path segment; an empty one sends nothing.
TEST(ProvedorSigCorp, DANFSE) {
  TCenarioSigCorp c("2.04", "");
  const std::string pdfs = c.t.pasta.File("notas");
  const auto arquivos = [&] {
    int n = 0;
    if (std::filesystem::exists(pdfs))
      for (const auto& f : std::filesystem::recursive_directory_iterator(pdfs))
        n += f.path().extension() == ".pdf" ? 1 : 0;
    return n;
  };
  TNFSeObterDANFSEResponse& r = c.t.nfse.WebService().ObterDANFSE;
  struct TCaso {
    const char* resposta;
    std::string erros;
  };
  const TCaso recusas[] = {
      {"{\"type\":\"about:blank\",\"title\":\"Not Found\",\"status\":404}", kX214},
      {"{\"ok\":true}", kX214},
      {"{\"Erros\":[{\"Codigo\":\"E1\",\"Descricao\":\"Chave inexistente\"}]}",
       "E1 Chave inexistente\n"},
      {"<html><body>Manutencao %PDF-</body></html>", kX214},
  };
  for (const TCaso& k : recusas) {
    SCOPED_TRACE(k.resposta);
    c.peer.Responder(k.resposta);
    c.t.nfse.ObterDANFSE("3106200A/B");
    EXPECT_EQ(ErrosDaResposta(r), k.erros);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(arquivos(), 0);
  }
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Path, "/ws/danfse/3106200A%2FB");

  c.peer.Responder("%PDF-1.4\n%\xE2\xE3\xCF\xD3\nconteudo");
  c.t.nfse.ObterDANFSE("31062001");
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(arquivos(), 1);

  const std::size_t antes = c.peer.Pedidos().size();
  c.t.nfse.ObterDANFSE("");
  EXPECT_EQ(ErrosDaResposta(r), "X118 Chave da NFSe não informada.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// 2.03: the answer's RetCancelamento/NfseCancelamento/Cancelamento/Confirmacao, each missing
// step its own error; the date read from DataHoraCancelamento.
TEST(ProvedorSigCorp, RetornoDoCancelamento203) {
  TCenarioSigCorp c("2.03", "");
  const auto resposta = [](const std::string& canc) {
    return Envelope("<CancelarNfseResponse><CancelarNfseResult><CancelarNfseResposta>"
                    "<RetCancelamento>" + canc +
                    "</RetCancelamento></CancelarNfseResposta></CancelarNfseResult>"
                    "</CancelarNfseResponse>");
  };
  struct TCaso {
    std::string canc;
    std::string erros;
  };
  const TCaso casos[] = {
      {"", "X210 Nfse do Cancelamento não encontrada.\n"},
      {"<NfseCancelamento/>", "X204 Confirmação do Cancelamento não encontrada.\n"},
      {"<NfseCancelamento><Confirmacao/></NfseCancelamento>",
       "X204 Confirmação do Cancelamento não encontrada.\n"},
      {"<NfseCancelamento><Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"C9\">"
       "<IdentificacaoNfse><Numero>9</Numero></IdentificacaoNfse><CodigoCancelamento>2"
       "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHoraCancelamento>"
       "2024-03-05T10:31:00</DataHoraCancelamento></Confirmacao></Cancelamento></NfseCancelamento>",
       ""},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.canc);
    c.peer.Responder(resposta(k.canc));
    const TNFSeWebserviceResponse& r = c.Rodar(svCancelamento);
    EXPECT_EQ(ErrosDaResposta(r), k.erros);
  }
  const TRetCancelamento& ret = c.t.nfse.WebService().CancelaNFSe.RetCancelamento;
  EXPECT_EQ(ret.DataHora, rtl::EncodeDateTime(2024, 3, 5, 10, 31, 0, 0));
  EXPECT_EQ(ret.Pedido.IdentificacaoNfse.Numero, "9");
  EXPECT_EQ(ret.Pedido.CodigoCancelamento, "2");
}

// 2.04: Obra with only CodigoObra when the note has one, the address otherwise; the NBS code
// as CodigoNbs and cNBS; the description's line breaks as "|".
TEST(ProvedorSigCorp, ServicoEObra204) {
  TCenarioSigCorp c("2.04", "");
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.ConstrucaoCivil.CodigoObra = "OB-1";
  n.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  n.ConstrucaoCivil.Endereco.Bairro = "Centro";
  n.ConstrucaoCivil.Endereco.CEP = "30110000";
  n.Servico.CodigoNBS = "115011000";
  n.Servico.Discriminacao = "Linha 1;Linha 2";
  c.t.nfse.Configuracoes().WebServices().SetQuebradeLinha(";");
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<Obra><CodigoObra>OB-1</CodigoObra></Obra>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<CodigoNbs>115011000</CodigoNbs>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<cNBS>115011000</cNBS></Servico>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Discriminacao>Linha 1|Linha 2</Discriminacao>"), std::string::npos)
      << lote;

  n.ConstrucaoCivil.CodigoObra.clear();
  c.t.nfse.Emitir("6", meLoteAssincrono, false);
  const std::string lote2 = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote2.find("<Obra><EnderecoObra><Logradouro>Rua da Obra</Logradouro><Bairro>Centro"
                       "</Bairro><Cep>30110000</Cep></EnderecoObra></Obra>"),
            std::string::npos)
      << lote2;
}

// The own API at the peer: every service at one address, the answer set last.
struct TCenarioSigCorpAPI {
  TCenarioSigCorpAPI()
      : peer([this](const qvtest::TPeerRequest&) { return Json(resposta); },
             qvtest::TPeerTls::OptionalClientCert),
        t((peer.Start(), peer.Url("/api")), "SigCorp", "APIPropria:", ve101) {
    for (TWebserviceInfo* w : {&t.Provedor().ConfigWebServices().Producao,
                               &t.Provedor().ConfigWebServices().Homologacao})
      w->ConsultarLote = w->ConsultarNFSeRps = w->ObterDANFSE = peer.Url("/api");
  }
  std::string resposta = "{}";
  qvtest::TTlsPeer peer;
  TCenarioNacional t;
};

TEST(ProvedorSigCorp, APIPropriaEmissao) {
  TCenarioSigCorpAPI c;
  c.t.Notas(1);
  c.resposta = "{\"protocolo\":\"P-1\"}";
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-1");
  ASSERT_EQ(c.peer.Requests().size(), 1u);
  const qvtest::TPeerRequest q = c.peer.Requests().back();
  const TResultado basic = Executar("printf '%s' 'usuario:s3nh@' | base64");
  EXPECT_EQ(q.Header("Authorization"), "Basic " + rtl::Trim(basic.saida));
  EXPECT_EQ(q.Header("X-NFSe-Prestador-CNPJ"), "11222333000181");
  EXPECT_EQ(q.Header("X-NFSe-nNFSe"), "");
  EXPECT_EQ(q.Header("Accept"), "application/json");
  EXPECT_TRUE(Jq(q.Body).ok) << q.Body;
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("b64"), rtl::TJson::Parse(q.Body).GetString("dpsXmlGZipB64"));
  const TResultado dps = Executar("base64 -d '" + dir.File("b64") + "' | gunzip");
  ASSERT_TRUE(dps.ok) << dps.saida;
  EXPECT_TRUE(BemFormado(dps.saida).ok) << dps.saida;
  // The golden holds the request line and the DPS the body carries, as gunzip gives it.
  ConferirFixture("sigcorpapipropria-gerar.xml",
                  "<!-- " + q.Method + " " + q.Path + " Content-Type=[" +
                      q.Header("Content-Type") + "] -->\n" + dps.saida,
                  kGoldensProvedores);
  EXPECT_NE(dps.saida.find("<locPrest><cLocPrestacao>3550308</cLocPrestacao><cPaisPrestacao>BR"
                           "</cPaisPrestacao></locPrest>"),
            std::string::npos);
  EXPECT_NE(dps.saida.find("<xNome>Prestadora de Servicos Ltda</xNome><end>"), std::string::npos);

  struct TCaso {
    const char* resposta;
    std::string erros;
  };
  const TCaso casos[] = {
      {"{\"erros\":[{\"codigo\":\"E1\",\"descricao\":\"Falha\"}]}", "E1 Falha\n"},
      {"{\"message\":\"Sem acesso\"}", "X201 Sem acesso\n"},
      {"{\"message\":[\"Linha 1\",{\"codigo_erro\":\"C9\",\"mensagem_erro\":\"Nove\"}]}",
       "X201 Linha 1\nC9 Nove\n"},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.resposta);
    c.resposta = k.resposta;
    c.t.nfse.Emitir("1", meUnitario, false);
    EXPECT_EQ(ErrosDaResposta(r), k.erros);
    EXPECT_FALSE(r.Sucesso);
  }
  c.resposta = "[1]";
  c.t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");

  // The API takes one DPS: two notes are refused before anything is sent or saved.
  const std::size_t antes = c.peer.Requests().size();
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(2);
  c.t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X003");
  EXPECT_EQ(c.peer.Requests().size(), antes);
}

TEST(ProvedorSigCorp, APIPropriaConsultaDoLote) {
  TCenarioSigCorpAPI c;
  TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  c.resposta = "{\"status\":\"EM_PROCESSAMENTO\"}";
  c.t.nfse.ConsultarLoteRps("P 9/1");
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Situacao, "Lote em processamento");
  EXPECT_EQ(c.peer.Requests().back().Method, "GET");
  EXPECT_EQ(c.peer.Requests().back().Path, "/api/P%209%2F1");

  c.resposta = "{\"status\":\"rejeitado\"}";
  c.t.nfse.ConsultarLoteRps("P-9");
  EXPECT_EQ(ErrosDaResposta(r), "X201 {\"status\":\"rejeitado\"}\n");
  EXPECT_FALSE(r.Sucesso);

  // The NFS-e of DPS 2 goes into the second note of the list, not the first.
  c.t.Notas(2);
  const std::string nfse = NFSeEmitida(c.t, NotaNacional("2"));
  c.resposta = "{\"status\":\"autorizado\",\"nfse\":\"" + EscaparJson(nfse) +
               "\",\"linkImpressao\":\"https://link.exemplo/2\",\"chave\":\"CHAVE-2\"}";
  c.t.nfse.ConsultarLoteRps("P-9");
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& segunda = c.t.nfse.NotasFiscais().Items(1).NFSe();
  EXPECT_EQ(segunda.Link, "https://link.exemplo/2");
  EXPECT_EQ(segunda.ChaveAcesso, "CHAVE-2");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().ChaveAcesso, "");

  // A later query by DPS does not inherit the batch query's path.
  const std::size_t pedidos = c.peer.Requests().size();
  c.resposta = "{}";
  c.t.nfse.ConsultarDPSPorChave("DPS1");
  ASSERT_EQ(c.peer.Requests().size(), pedidos + 1);
  EXPECT_EQ(c.peer.Requests().back().Method, "GET");
  EXPECT_EQ(c.peer.Requests().back().Path, "/api");
}

TEST(ProvedorSigCorp, APIPropriaDANFSE) {
  TCenarioSigCorpAPI c;
  TNFSeObterDANFSEResponse& r = c.t.nfse.WebService().ObterDANFSE;
  c.resposta = "%PDF-1.4 conteudo";
  c.t.nfse.ObterDANFSE("K/1");
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(c.peer.Requests().back().Path, "/api/danfse/K%2F1");
  c.resposta = "{}";
  c.t.nfse.ObterDANFSE("K1");
  EXPECT_EQ(ErrosDaResposta(r), kX214);
  EXPECT_FALSE(r.Sucesso);
}

}  // namespace
}  // namespace nfse::teste
