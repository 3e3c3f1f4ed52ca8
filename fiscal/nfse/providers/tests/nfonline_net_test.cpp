// NFOnline 2.03 on the local peer: the services INI row makes it for any version; the batch goes
// out as an HTML form that Python's email parser reads back part by part, its RPS in the
// vendor's order; a user or password with a line break, or a blank user, sends nothing; the
// JSON and XML answers become alerts, errors and summaries, returned NFS-e loaded by RPS or
// number.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/providers/nfonline_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

// The parts of a multipart body as Python's email parser sees them: one "name|filename|type"
// line each (after a first "multipart defects" line), each payload in dir/parte-<n>.
constexpr const char* kLeitorMultipart = R"(import sys, email.parser, email.policy
corpo = open(sys.argv[1], 'rb').read()
m = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
    ('Content-Type: ' + sys.argv[2] + '\r\n\r\n').encode() + corpo)
print(m.is_multipart(), len(m.defects))
for i, p in enumerate(m.iter_parts()):
    carga = p.get_payload()
    if isinstance(carga, list): carga = ''
    open(sys.argv[3] + '/parte-' + str(i), 'wb').write(carga.encode('utf-8', 'surrogateescape'))
    print('%s|%s|%s' % (p.get_param('name', header='content-disposition'), p.get_filename(),
                        p.get_content_type()))
)";

struct TParte {
  std::string nome, arquivo, tipo, carga;
};

// XPath with the expression's single quotes as double ones, since the shell quotes it.
std::string XP(const std::string& xml, std::string expressao) {
  std::replace(expressao.begin(), expressao.end(), '\'', '"');
  return XPath(xml, expressao);
}

std::vector<TParte> LerMultipart(const std::string& corpo, const std::string& contentType,
                                 std::string& cabecalho) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("leitor.py"), kLeitorMultipart);
  qvtest::WriteFile(dir.File("corpo"), corpo);
  const TResultado r = Executar("python3 '" + dir.File("leitor.py") + "' '" + dir.File("corpo") +
                                "' '" + contentType + "' '" + dir.Path() + "'");
  EXPECT_TRUE(r.ok) << r.saida;
  std::vector<TParte> partes;
  std::vector<std::string> linhas = rtl::SplitString(r.saida, "\n");
  if (linhas.empty()) return partes;
  cabecalho = linhas.front();
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    if (linhas[i].empty()) continue;
    const std::vector<std::string> c = rtl::SplitString(linhas[i], "|");
    if (c.size() != 3) continue;
    TParte p{c[0], c[1], c[2], qvtest::ReadFile(dir.File("parte-" + std::to_string(partes.size())))};
    partes.push_back(p);
  }
  return partes;
}

// Belo Horizonte served by NFOnline at the peer.
struct TCenarioNFOnline {
  explicit TCenarioNFOnline(const std::string& versao = "2.03") {
    const std::string url = peer.Url();
    t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=NFOnline\r\nVersao=" +
                      versao + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
    peer.Responder("<retorno/>");
  }
  const TNFSeEmiteResponse& Emitir(const std::string& resposta, int notas = 1) {
    peer.Responder(resposta);
    t.nfse.NotasFiscais().Clear();
    t.Notas(notas);
    for (int i = 0; i < notas; ++i) Ajustar(t.nfse.NotasFiscais().Items(i).NFSe());
    t.nfse.Emitir("5", meLoteAssincrono, false);
    return t.nfse.WebService().Emite;
  }
  // The national codes the RPS requires, and values the vendor's groups carry.
  static void Ajustar(TNFSe& n) {
    n.Servico.CodigoServicoNacional = "010101";
    n.Servico.CodigoNBS = "114052100";
    n.Servico.CodigoPais = 1058;
    n.Servico.Valores.Aliquota = 0.05;
    n.IBSCBS.cIndOp = "100301";
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    n.IBSCBS.indFinal = ifNao;
    n.IBSCBS.tpEnteGov = dfe::tcgMunicipios;
    n.infNFSe.IBSCBS.valores.mun.pIBSMun = 0.1;
    n.infNFSe.IBSCBS.valores.fed.pCBS = 0.9;
    n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 9;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

std::string Mensagens(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros.Count(); ++i)
    s += "E[" + r.Erros.Items(i).Codigo + "|" + r.Erros.Items(i).Descricao + "]";
  for (int i = 0; i < r.Alertas.Count(); ++i)
    s += "A[" + r.Alertas.Items(i).Codigo + "|" + r.Alertas.Items(i).Descricao + "]";
  return s;
}

TEST(ProvedorNFOnline, QualquerVersaoFazONFOnline203) {
  for (const char* versao : {"2.03", "2.04", "1.00"}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "NFOnline", versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderNFOnline203)));
  }
}

TEST(ProvedorNFOnline, LoteComoFormularioNoPar) {
  TCenarioNFOnline c;
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  const TNFSeEmiteResponse& r =
      c.Emitir("<retorno><mensagem><codigo>00001 - Lote recebido</codigo></mensagem></retorno>");
  ASSERT_EQ(c.peer.Pedidos().size(), 1u) << Mensagens(r);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  const std::string tipo = q.Header("Content-Type");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      tipo, m, std::regex("multipart/form-data; boundary=\"([0-9A-F]{8}_Synapse_boundary)\"")))
      << tipo;
  const std::string fronteira = m[1];
  EXPECT_EQ(q.Header("SOAPAction"), "");
  ConferirFixture("nfonline203-lote.xml",
                  rtl::Cp1252ToUtf8(rtl::StringReplace(PedidoGolden(q), fronteira, "FRONTEIRA",
                                                       rtl::rfReplaceAll)));

  // The file part's content-type line with its two blanks, as the vendor reads it.
  EXPECT_NE(q.Body.find("\r\nContent-Type:  multipart/form-data\r\n\r\n"), std::string::npos);
  std::string cabecalho;
  const std::vector<TParte> partes = LerMultipart(q.Body, tipo, cabecalho);
  EXPECT_EQ(cabecalho, "True 0");
  ASSERT_EQ(partes.size(), 3u);
  EXPECT_EQ(partes[0].nome, "login");
  EXPECT_EQ(partes[0].carga, "usuario");
  EXPECT_EQ(partes[1].nome, "senha");
  EXPECT_EQ(partes[1].carga, kSenhaWS);
  EXPECT_EQ(partes[2].nome, "arquivo");
  EXPECT_TRUE(partes[2].arquivo.ends_with("-env-lot.xml")) << partes[2].arquivo;
  EXPECT_EQ(partes[2].tipo, "multipart/form-data");
  std::string lote = partes[2].carga;
  while (!lote.empty() && (lote.back() == '\n' || lote.back() == '\r')) lote.pop_back();
  EXPECT_EQ(lote, rtl::Utf8ToCp1252(r.ArquivoEnvio));

  // An unsigned ABRASF 2.03 batch whose RPS keeps the vendor's order.
  const std::string& x = r.ArquivoEnvio;
  EXPECT_TRUE(BemFormado(x).ok) << x;
  EXPECT_EQ(x.find("Signature"), std::string::npos);
  EXPECT_EQ(XP(x, "string(//*[local-name()='LoteRps']/@versao)"), "2.03");
  const std::string decl = "//*[local-name()='InfDeclaracaoPrestacaoServico']";
  std::string ordem;
  for (int i = 1; i <= 14; ++i)
    ordem += XP(x, "name(" + decl + "/*[" + std::to_string(i) + "])") + ",";
  EXPECT_EQ(ordem,
            "Rps,Competencia,Servico,Prestador,Tomador,Intermediario,RegimeEspecialTributacao,"
            "OptanteSimplesNacional,IncentivoFiscal,UsoConsumoPessoal,TipoEnteGovernamental,"
            "PaisPrestacao,,,")
      << x;
  const std::string valores = decl + "/*[local-name()='Servico']/*[local-name()='Valores']";
  EXPECT_EQ(XP(x, "string(" + valores + "/*[local-name()='Aliquota'])"), "5.0000");
  EXPECT_EQ(XP(x, "name(" + valores + "/*[last()])"), "CodigoMunicipio");
  EXPECT_EQ(XP(x, "string(" + valores + "/*[local-name()='AliquotaCBS'])"), "0.90");
  EXPECT_EQ(XP(x, "string(" + decl + "/*[local-name()='UsoConsumoPessoal'])"), "0");
  EXPECT_EQ(XP(x, "string(" + decl + "/*[local-name()='PaisPrestacao'])"), "BR");
  const std::string servico = decl + "/*[local-name()='Servico']";
  EXPECT_EQ(XP(x, "name(" + servico + "/*[last()])"), "CodigoIndicadorOperacaoFornecimento");
  EXPECT_EQ(XP(x, "string(" + servico + "/*[local-name()='CodigoClassificacaoTributaria'])"),
            "000001");
  // The saved copy of the form keeps the user but not the password.
  std::string salvos;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.Path()))
    if (e.is_regular_file() && e.path().filename() != "servicos.ini")
      salvos += qvtest::ReadFile(e.path().string());
  EXPECT_NE(salvos.find("name=\"senha\""), std::string::npos) << "nothing saved";
  EXPECT_EQ(salvos.find(kSenhaWS), std::string::npos);
  // The answer's "00001 - ..." is an alert: the batch went through.
  EXPECT_EQ(Mensagens(r), "A[00001|Lote recebido]");
  EXPECT_TRUE(r.Sucesso);
}

// A line break in the user or the password would end its part and let the rest be read as
// parts of their own: refused before anything is sent.
TEST(ProvedorNFOnline, QuebraDeLinhaNasCredenciaisNaoEnvia) {
  for (const char* campo : {"WSUser", "WSSenha"}) {
    SCOPED_TRACE(campo);
    TCenarioNFOnline c;
    TEmitenteConfNFSe& e = c.t.nfse.Configuracoes().Geral().Emitente();
    (std::string(campo) == "WSUser" ? e.WSUser : e.WSSenha) =
        "usuario\r\n--x\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\noutro";
    const TNFSeEmiteResponse& r = c.Emitir("<retorno/>");
    EXPECT_TRUE(c.peer.Pedidos().empty());
    EXPECT_FALSE(r.Sucesso);
    EXPECT_NE(Mensagens(r).find(std::string("Configuracoes.Geral.Emitente.") + campo +
                                " não pode conter quebras de linha."),
              std::string::npos)
        << Mensagens(r);
  }
}

TEST(ProvedorNFOnline, UsuarioEmBrancoNaoEnvia) {
  TCenarioNFOnline c;
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "   ";
  c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = "";
  const TNFSeEmiteResponse& r = c.Emitir("<retorno/>");
  EXPECT_TRUE(c.peer.Pedidos().empty());
  // The user is checked first.
  EXPECT_NE(Mensagens(r).find("O provedor NFOnline necessita que a propriedade: "
                              "Configuracoes.Geral.Emitente.WSUser seja informada."),
            std::string::npos)
      << Mensagens(r);
  EXPECT_EQ(Mensagens(r).find("WSSenha"), std::string::npos) << Mensagens(r);
}

TEST(ProvedorNFOnline, RespostasDeMensagens) {
  struct Caso {
    const char* resposta;
    const char* mensagens;
    bool sucesso;
  };
  const Caso casos[] = {
      {R"({"status":"00000","detalhes":"ok"})", "A[00000|ok]", true},
      // Its texts are escaped into the XML form, so markup in them stays text.
      {R"({"status":"E1","detalhes":"valor < 0 & <b>nota</b>"})",
       "E[E1|valor < 0 & <b>nota</b>]", false},
      // With blanks after the colons it is not taken for JSON: one error with its whole text.
      {R"({"status": "00000", "detalhes": "ok"})",
       R"(E[|{"status": "00000", "detalhes": "ok"}])", false},
      {"<retorno><mensagem><codigo>XSD Error 12345 Elemento inesperado</codigo>"
       "<Mensagem></Mensagem></mensagem></retorno>",
       "E[12345|Elemento inesperado]", false},
      {"<retorno><mensagem><codigo>00001 - Lote recebido</codigo></mensagem></retorno>",
       "A[00001|Lote recebido]", true},
      {"<retorno><mensagem><codigo>Lote processado</codigo></mensagem></retorno>",
       "E[Lote|Lote processado]", false},
      {"<retorno><situacao_codigo_nfse>1</situacao_codigo_nfse><mensagem><codigo>Lote "
       "processado</codigo></mensagem></retorno>",
       "A[00000|Lote processado]", true},
      {"<retorno><mensagem><codigo>123</codigo></mensagem></retorno>", "E[123|123]", false},
      {"<retorno><mensagem><codigo>E5</codigo><Mensagem>CNPJ &amp; senha</Mensagem>"
       "</mensagem></retorno>",
       "E[E5|CNPJ & senha]", false},
      {"Acesso negado", "E[|Acesso negado]", false},
      {"%PDF-1.4 ...", "E[X201|WebService retornou um XML vazio.]", false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.resposta);
    TCenarioNFOnline c;
    const TNFSeEmiteResponse& r = c.Emitir(k.resposta);
    EXPECT_EQ(Mensagens(r), k.mensagens);
    EXPECT_EQ(r.Sucesso, k.sucesso);
  }
}

TEST(ProvedorNFOnline, NFSeRetornadasPorRpsOuNumero) {
  TCenarioNFOnline c;
  const std::string nf =
      "<nf><numero_nfse>77</numero_nfse><serie_nfse>A</serie_nfse>"
      "<data_nfse>14/03/2024</data_nfse><hora_nfse>10:20:30</hora_nfse>"
      "<link_nfse>https://nfonline.exemplo.invalid/ver?n=77&amp;c=AB12</link_nfse>"
      "<cod_verificador_autenticidade>AB12</cod_verificador_autenticidade>"
      "<situacao_codigo_nfse>1</situacao_codigo_nfse>"
      "<situacao_descricao_nfse>Emitida</situacao_descricao_nfse></nf>";
  const std::string resposta =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retorno><nfse><rps>"
      "<nro_recibo_provisorio>2</nro_recibo_provisorio></rps>" + nf +
      "</nfse><nfse><nf><numero_nfse>88</numero_nfse><serie_nfse>B</serie_nfse>"
      "<data_nfse>15/03/2024</data_nfse><hora_nfse>08:00:00</hora_nfse>"
      "<link_nfse>https://nfonline.exemplo.invalid/ver?n=88</link_nfse>"
      "<cod_verificador_autenticidade>CD34</cod_verificador_autenticidade>"
      "<situacao_codigo_nfse>1</situacao_codigo_nfse>"
      "<situacao_descricao_nfse>Emitida</situacao_descricao_nfse></nf></nfse></retorno>";
  c.peer.Responder(resposta);
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(3);
  for (int i = 0; i < 3; ++i) TCenarioNFOnline::Ajustar(c.t.nfse.NotasFiscais().Items(i).NFSe());
  // The third note already knows its NFS-e number.
  c.t.nfse.NotasFiscais().Items(2).NFSe().Numero = "88";
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(Mensagens(r), "");
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0).NumeroNota, "77");
  EXPECT_EQ(r.Resumos.Items(0).SerieNota, "A");
  EXPECT_EQ(r.Resumos.Items(0).Link, "https://nfonline.exemplo.invalid/ver?n=77&c=AB12");
  EXPECT_EQ(r.Resumos.Items(0).CodigoVerificacao, "AB12");
  EXPECT_EQ(r.Resumos.Items(0).Protocolo, "AB12");
  EXPECT_EQ(r.Resumos.Items(0).Situacao, "1");
  EXPECT_EQ(r.Resumos.Items(0).DescSituacao, "Emitida");
  EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", r.Resumos.Items(0).Data),
            "14/03/2024 10:20:30");
  EXPECT_EQ(r.Resumos.Items(1).NumeroNota, "88");
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.CodigoVerificacao, "CD34");
  // No note was added: the first went to RPS 2, the second to the note numbered 88.
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 3);
  EXPECT_NE(notas.Items(1).XmlNfse().find("<numero_nfse>77</numero_nfse>"), std::string::npos);
  EXPECT_NE(notas.Items(2).XmlNfse().find("<numero_nfse>88</numero_nfse>"), std::string::npos);
  EXPECT_EQ(notas.Items(0).XmlNfse().find("numero_nfse"), std::string::npos);
}

TEST(ProvedorNFOnline, SemNFSeNaResposta) {
  TCenarioNFOnline c;
  // "<nfse>" deeper than the root's children: no NFS-e came.
  const TNFSeEmiteResponse& r =
      c.Emitir("<retorno><lista><nfse><nf><numero_nfse>5</numero_nfse></nf></nfse></lista>"
               "</retorno>");
  EXPECT_NE(Mensagens(r).find("X203"), std::string::npos) << Mensagens(r);
  // Without "<nfse>" the fields stand under the root, one summary.
  TCenarioNFOnline d;
  const TNFSeEmiteResponse& s =
      d.Emitir("<retorno><numero_nfse>5</numero_nfse><serie_nfse>U</serie_nfse></retorno>");
  EXPECT_EQ(Mensagens(s), "");
  ASSERT_EQ(s.Resumos.Count(), 1);
  EXPECT_EQ(s.Resumos.Items(0).NumeroNota, "5");
  EXPECT_EQ(s.Resumos.Items(0).SerieNota, "U");
}

}  // namespace
}  // namespace nfse::teste
