#include "fiscal/core/dfe.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

constexpr const char* kRecursoTeste = "RUViTesteServicos";
// The test-only built-in text (a static literal, as registered resources must outlive the
// program).
constexpr std::string_view kTextoRecurso =
    "[NFe_SP_H]\r\nNfeStatusServico_4.00=https://recurso.example.invalid/status\r\n";

// A document component as the real ones are made: its own configuration class with its own
// section and resource name, passed to the base as a maker.
class TConfiguracoesTeste : public TConfiguracoes {
public:
  explicit TConfiguracoesTeste(TRUViDFe* owner) : TConfiguracoes(owner, "Teste") {
    WebServices().SetResourceName(kRecursoTeste);
  }
};

class TComponenteTeste : public TRUViDFe {
public:
  TComponenteTeste()
      : TRUViDFe([](TRUViDFe& o) { return std::make_unique<TConfiguracoesTeste>(&o); }) {}
};

// A component reading the hand-written fixture, named in the configuration.
std::unique_ptr<TRUViDFe> ComFixture() {
  auto dfe = std::make_unique<TRUViDFe>();
  dfe->Configuracoes().Arquivos().SetIniServicos(qvtest::FixturePath("dfe/servicos_teste.ini"));
  return dfe;
}

struct Servico {
  std::string url, servico, soapAction;
  double versao;
};

Servico Ler(TRUViDFe& dfe, const std::string& uf, TRUViTipoAmbiente amb,
            const std::string& nome, double versao) {
  Servico s{"", "", "", versao};
  dfe.LerServicoDeParams("NFe", uf, amb, nome, s.versao, s.url, s.servico, s.soapAction);
  return s;
}

TEST(ServicosIni, Consultas) {
  const std::string wsdl = "http://ns.example.invalid/wsdl/NFeStatusServico4";
  const std::string acao = wsdl + "/nfeStatusServicoNF";
  struct Caso {
    const char* uf;
    TRUViTipoAmbiente amb;
    const char* servico;
    double pedida;
    Servico esperado;
  };
  const Caso casos[] = {
      // No 4.10 key: the highest not above it, and the version follows; WSDL and action at 4.00.
      {"SP", taHomologacao, "NfeStatusServico", 4.10,
       {"https://sp-h.example.invalid/status-4.00", wsdl, acao, 4.00}},
      {"SP", taHomologacao, "NfeStatusServico", 4.00,
       {"https://sp-h.example.invalid/status-4.00", wsdl, acao, 4.00}},
      {"SP", taProducao, "NfeStatusServico", 3.50,
       {"https://sp-p.example.invalid/status-3.10", "", "", 3.10}},
      // Below every version: the bare key, the version as asked.
      {"SP", taProducao, "NfeStatusServico", 3.00,
       {"https://sp-p.example.invalid/status", "", "", 3.00}},
      // An empty 4.00 value counts as absent; "3,10" reads as 3.10.
      {"SP", taProducao, "NfeAutorizacao", 4.00,
       {"https://sp-p.example.invalid/autorizacao-3.10", "", "", 3.10}},
      // A state holding only "Usar": everything comes from the section it names.
      {"AC", taProducao, "NfeStatusServico", 4.00,
       {"https://svrs-p.example.invalid/status-4.00", wsdl, acao, 4.00}},
      // Section and key names without regard to case.
      {"SP", taHomologacao, "nfestatusservico", 4.10,
       {"https://sp-h.example.invalid/status-4.00", wsdl, acao, 4.00}},
  };
  auto dfe = ComFixture();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.uf) + " " + caso.servico + " " + std::to_string(caso.pedida));
    const Servico s = Ler(*dfe, caso.uf, caso.amb, caso.servico, caso.pedida);
    EXPECT_EQ(s.url, caso.esperado.url);
    EXPECT_EQ(s.servico, caso.esperado.servico);
    EXPECT_EQ(s.soapAction, caso.esperado.soapAction);
    EXPECT_DOUBLE_EQ(s.versao, caso.esperado.versao);
  }
  EXPECT_DOUBLE_EQ(dfe->LerVersaoDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.10),
                   4.00);
  EXPECT_EQ(dfe->LerURLDeParams("NFe", "AC", taProducao, "NfeStatusServico", 4.00),
            "https://svrs-p.example.invalid/status-4.00");
  // Keys without a version, read through the same lookup.
  double v = 0;
  std::string url;
  dfe->LerServicoChaveDeParams("NFe_AC_P", "URL-QRCode", v, url);
  EXPECT_EQ(url, "https://ac.example.invalid/qrcode");
}

TEST(ServicosIni, Falhas) {
  struct Caso {
    const char *modelo, *uf, *servico;
    TRUViTipoAmbiente amb;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"NFe", "PA", "NfeStatusServico", taHomologacao,
       "Redirecionamento circular detectado: Sessão \"NFe_PA_H\" no arquivo \"RUViServicos\""},
      {"NFe", "RJ", "NfeStatusServico", taProducao,
       "Sessão \"NFe_ZZ_P\", não encontrada no arquivo \"RUViServicos\""},
      {"NFe", "TO", "NfeStatusServico", taHomologacao,
       "Sessão \"NFe_TO_H\", não encontrada no arquivo \"RUViServicos\""},
      {"NFe", "MG", "NfeStatusServico", taProducao,
       "URL para o serviço \"NfeStatusServico\" não encontrada na sessão \"NFe_MG_P\" no "
       "arquivo \"RUViServicos\""},
      {"", "SP", "NfeStatusServico", taProducao, "ModeloDFe não pode ser vazio"},
      {"NFe", "", "NfeStatusServico", taProducao, "UF não pode ser vazia"},
  };
  auto dfe = ComFixture();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    double versao = 4.00;
    std::string url;
    try {
      dfe->LerServicoDeParams(caso.modelo, caso.uf, caso.amb, caso.servico, versao, url);
      ADD_FAILURE() << "no error, url " << url;
    } catch (const ERUViDFeException& e) {
      EXPECT_EQ(e.Message, caso.mensagem);
    }
  }
}

// Deletes the override file beside the program before and after the test.
class ArquivoAoLadoDoPrograma {
public:
  ArquivoAoLadoDoPrograma() : caminho_(rtl::ProgramPath() + kRecursoTeste + ".ini") {
    rtl::DeleteFile(caminho_);
  }
  ~ArquivoAoLadoDoPrograma() { rtl::DeleteFile(caminho_); }
  const std::string& Caminho() const { return caminho_; }

private:
  std::string caminho_;
};

TEST(ServicosIni, OrigemDoTexto) {
  rtl::Resources::Register(kRecursoTeste, kTextoRecurso);
  ArquivoAoLadoDoPrograma aoLado;
  const auto url = [](TRUViDFe& dfe) {
    return dfe.LerURLDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", 4.00);
  };
  {
    TComponenteTeste dfe;  // no file beside the program: the resource
    EXPECT_EQ(dfe.Configuracoes().Arquivos().IniServicos(), aoLado.Caminho());
    EXPECT_EQ(url(dfe), "https://recurso.example.invalid/status");
  }
  qvtest::WriteFile(aoLado.Caminho(),
                    "\xEF\xBB\xBF[NFe_SP_H]\nNfeStatusServico_4.00=https://ao-lado.example.invalid\n");
  {
    TComponenteTeste dfe;  // the file beside the program wins
    EXPECT_EQ(url(dfe), "https://ao-lado.example.invalid");
    // ...until the configuration names another file.
    dfe.Configuracoes().Arquivos().SetIniServicos(qvtest::FixturePath("dfe/servicos_teste.ini"));
    dfe.Configuracoes().WebServices().Params().Clear();
    dfe.CarregarIniServicos(false);
    EXPECT_EQ(url(dfe), "https://sp-h.example.invalid/status-4.00");
    // The messages name the resource even when the text came from a file.
    try {
      dfe.LerURLDeParams("NFe", "TO", taHomologacao, "NfeStatusServico", 4.00);
      ADD_FAILURE() << "no error";
    } catch (const ERUViDFeException& e) {
      EXPECT_EQ(e.Message, "Sessão \"NFe_TO_H\", não encontrada no arquivo \"RUViTesteServicos\"");
    }
  }
  {
    TRUViDFe semTexto;  // "RUViServicos": neither a file nor a resource
    EXPECT_THROW(url(semTexto), rtl::EResourceNotFound);
  }
}

TEST(TRUViDFe, LocalizarSchema) {
  qvtest::TTempDir dir;
  for (const char* nome : {"nfe_v4.00.xsd", "nfe_v3.10.xsd", "consStatServ_v4.00.xsd", "leiame.txt"})
    qvtest::WriteFile(dir.File(nome), "<xs:schema/>");
  struct Caso {
    const char* schema;
    double pedida, achada;
    const char* arquivo;  // "" when none
  };
  const Caso casos[] = {
      {"nfe", 4.10, 4.00, "nfe_v4.00.xsd"},   // no exact file: the highest not above
      {"nfe", 3.50, 3.10, "nfe_v3.10.xsd"},
      {"NFE", 4.00, 4.00, "nfe_v4.00.xsd"},   // the exact name without regard to case
      {"nfe", 3.00, 0, ""},
      {"consStatServ", 4.00, 4.00, "consStatServ_v4.00.xsd"},
  };
  TRUViDFe dfe;
  dfe.Configuracoes().Arquivos().SetPathSchemas(dir.Path());
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.schema) + " " + std::to_string(caso.pedida));
    double versao = caso.pedida;
    std::string arquivo = "antes";
    dfe.LocalizarSchema(caso.schema, versao, arquivo);
    EXPECT_DOUBLE_EQ(versao, caso.achada);
    EXPECT_EQ(arquivo, *caso.arquivo ? dir.Path() + "/" + caso.arquivo : "");
  }

  qvtest::TTempDir vazia;
  dfe.Configuracoes().Arquivos().SetPathSchemas(vazia.Path());
  double versao = 4.00;
  std::string arquivo;
  try {
    dfe.LocalizarSchema("nfe", versao, arquivo);
    ADD_FAILURE() << "no error";
  } catch (const ERUViDFeException& e) {
    EXPECT_EQ(e.Message, "Nenhum arquivo de Schema encontrado na pasta: \n" + vazia.Path() + "/");
  }
}

// --- Log and errors -----------------------------------------------------------------------

struct Log {
  std::vector<std::string> linhas;
  bool tratar = false;
  void Ligar(TRUViDFe& dfe) {
    dfe.SetOnGerarLog([this](const std::string& linha, bool& tratado) {
      linhas.push_back(linha);
      tratado = tratar;
    });
  }
};

TEST(TRUViDFe, FazerLog) {
  TRUViDFe dfe;
  Log log;
  log.Ligar(dfe);
  log.tratar = true;
  bool tratado = true;
  dfe.FazerLog("", tratado);  // an empty line reaches nobody
  EXPECT_FALSE(tratado);
  dfe.FazerLog("Inicio TNFeStatusServico", tratado);
  EXPECT_TRUE(tratado);
  EXPECT_EQ(log.linhas, std::vector<std::string>{"Inicio TNFeStatusServico"});
}

TEST(TRUViDFe, GerarException) {
  struct Caso {
    const char* msg;
    const char* causa;  // message of the exception given, or null
    bool comHandler, tratar;
    const char* texto;  // the text logged after "ERRO: " and raised
  };
  const Caso casos[] = {
      {"Falha na assinatura", nullptr, true, false, "Falha na assinatura"},
      {"", "disco cheio", true, false, "disco cheio"},
      {"Erro ao salvar.", "disco cheio", true, false, "Erro ao salvar.\ndisco cheio"},
      {"Falha na assinatura", nullptr, true, true, "Falha na assinatura"},
      {"Falha na assinatura", nullptr, false, false, "Falha na assinatura"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    TRUViDFe dfe;
    Log log;
    if (caso.comHandler) log.Ligar(dfe);
    log.tratar = caso.tratar;
    const std::optional<rtl::Exception> causa =
        caso.causa ? std::optional<rtl::Exception>(rtl::Exception(caso.causa)) : std::nullopt;
    std::optional<std::string> levantada;
    try {
      dfe.GerarException(caso.msg, causa ? &*causa : nullptr);
    } catch (const ERUViDFeException& e) {
      levantada = e.Message;
    }
    if (caso.comHandler) {
      EXPECT_EQ(log.linhas, std::vector<std::string>{std::string("ERRO: ") + caso.texto});
    }
    if (caso.tratar) {
      EXPECT_FALSE(levantada);
    } else {
      EXPECT_EQ(levantada, caso.texto);
    }
  }
}

TEST(TRUViDFe, Gravar) {
  qvtest::TTempDir dir;
  TRUViDFe dfe;
  dfe.Configuracoes().Arquivos().SetPathSalvar(dir.Path());
  Log log;
  log.Ligar(dfe);

  // No folder and no aPath: into PathSalvar; the markers go; a UTF-8 declaration comes first.
  ASSERT_TRUE(dfe.Gravar("ped-sta.xml", "<a><-><->b</a>"));
  EXPECT_EQ(qvtest::ReadFile(dir.File("ped-sta.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>b</a>");
  // Content not marked UTF-8: its declaration is replaced and Windows-1252 bytes converted.
  ASSERT_TRUE(dfe.Gravar(dir.File("ret.xml"),
                         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7</a>", "", false));
  EXPECT_EQ(qvtest::ReadFile(dir.File("ret.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA7</a>");

  EXPECT_THROW(dfe.Gravar(dir.Path() + "/", "<a/>"), ERUViDFeException);
  EXPECT_EQ(log.linhas.back(), "ERRO: Nome de arquivo não informado");
  log.tratar = true;
  EXPECT_FALSE(dfe.Gravar(dir.Path() + "/", "<a/>"));
}

// --- Links --------------------------------------------------------------------------------

class TMailFalso : public TZORiDudi {
public:
  std::vector<std::string> chamadas;
  void Clear() override { chamadas.push_back("Clear"); }
  void AddAddress(const std::string& e) override { chamadas.push_back("To " + e); }
  void AddCC(const std::string& e) override { chamadas.push_back("CC " + e); }
  void AddBCC(const std::string& e) override { chamadas.push_back("BCC " + e); }
  void AddReplyTo(const std::string& e) override { chamadas.push_back("ReplyTo " + e); }
  void SetSubject(const std::string& s) override { chamadas.push_back("Subject " + s); }
  void SetBody(const std::string& s) override { chamadas.push_back("Body " + s); }
  void SetAltBody(const std::string& s) override { chamadas.push_back("AltBody " + s); }
  void ClearAttachments() override { chamadas.push_back("ClearAttachments"); }
  void AddAttachment(rtl::TStream&, const std::string& nome) override {
    chamadas.push_back("Stream " + nome);
  }
  void AddAttachment(const std::string& arquivo) override { chamadas.push_back("File " + arquivo); }
  void Send() override { chamadas.push_back("Send"); }
};

TEST(TRUViDFe, LigacaoComMailSemPosse) {
  TRUViDFe dfe;
  try {
    dfe.EnviarEmail("a@example.invalid", "NF-e");
    ADD_FAILURE() << "no error";
  } catch (const ERUViDFeException& e) {
    EXPECT_EQ(e.Message, "Componente ZORiDudi não associado");
  }
  {
    TMailFalso mail;
    dfe.SetMAIL(&mail);
    rtl::TStringList msg, cc;
    msg.SetText("<p>Segue a <b>NF-e</b></p>");
    cc.Add("c@example.invalid");
    rtl::TStringStream xml("<nfeProc/>");
    dfe.EnviarEmail("a@example.invalid", "NF-e 1", &msg, &cc, nullptr, &xml, "nfe.xml");
    const std::vector<std::string> esperado = {
        "Clear",  "To a@example.invalid", "Subject NF-e 1",
        "Body <p>Segue a <b>NF-e</b></p>\r\n", "AltBody Segue a NF-e\r\n", "ClearAttachments",
        "Stream nfe.xml", "CC c@example.invalid", "Send"};
    EXPECT_EQ(mail.chamadas, esperado);
  }
  EXPECT_EQ(dfe.MAIL(), nullptr);  // the mail component went away first

  // The component going away first: the linked one outlives it unharmed.
  TMailFalso mail;
  {
    TRUViDFe outro;
    outro.SetMAIL(&mail);
    dfe.SetMAIL(&mail);
  }
  EXPECT_EQ(dfe.MAIL(), &mail);
  dfe.SetMAIL(nullptr);
}

}  // namespace
}  // namespace dfe
