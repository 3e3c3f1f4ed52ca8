#include "fiscal/nfse/nfsex_configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fiscal/nfse/tests/nfsex_teste.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse {
namespace {

using teste::Erro;
using teste::TComponenteTeste;

TEST(ConfiguracoesNFSe, ValoresIniciais) {
  TRUViNFSeX componente;
  const TConfiguracoesNFSe& c = componente.Configuracoes();
  EXPECT_EQ(c.SessaoIni(), "NFSe");
  EXPECT_EQ(c.WebServices().ResourceName(), "RUViNFSeXServicos");
  const TGeralConfNFSe& g = c.Geral();
  EXPECT_EQ(g.CodigoMunicipio(), 0);
  EXPECT_EQ(g.Provedor(), proNenhum);
  EXPECT_EQ(g.Versao(), ve100);
  EXPECT_TRUE(g.ConsultaLoteAposEnvio());
  EXPECT_TRUE(g.ConsultaAposCancelar());
  EXPECT_TRUE(g.MontarPathSchema());
  EXPECT_EQ(g.Layout(), loABRASF);
  EXPECT_EQ(g.LayoutNFSe(), lnfsProvedor);
  EXPECT_EQ(g.Assinaturas(), taConfigProvedor);
  EXPECT_EQ(g.FormatoDiscriminacao(), fdNenhum);
  EXPECT_FALSE(g.APIPropria() || g.GerarTodasSecoes() || g.Documentar());
  EXPECT_FALSE(g.ServicosDisponibilizados().CancelarNfse);
  EXPECT_FALSE(c.Arquivos().NomeLongoNFSe() || c.Arquivos().TabServicosExt() ||
               c.Arquivos().EmissaoPathNFSe());
  EXPECT_EQ(c.Arquivos().IniTabServicos(), rtl::ProgramPath() + "TabServicos.ini");
  EXPECT_EQ(componente.Provider(), nullptr);
  EXPECT_EQ(componente.Status(), stNFSeIdle);
}

TEST(ConfiguracoesNFSe, ConsultaDoMunicipio) {
  struct Caso {
    int codigo;
    const char* nome;
    const char* uf;
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    bool apiPropria;
    const char* classe;  // "" when the combination has no provider
  };
  const Caso kCasos[] = {
      // Municipality version, provider section without one.
      {3106200, "Belo Horizonte", "MG", proWebISS, ve202, false, "TRUViNFSeProviderWebISS202"},
      // No version in the municipality: the provider section's 1.01 (the name read from the
      // Latin-1 table).
      {3550308, "São Paulo", "SP", proGiap, ve101, false, "TRUViNFSeProviderGiap101"},
      // Neither gives one, and there is no provider section: 1.00.
      {4106902, "Curitiba", "PR", proBetha, ve100, false, "TRUViNFSeProviderBetha"},
      // "*": the provider section's APIPropria does not count.
      {3509502, "Campinas", "SP", proFiorilli, ve100, false, "TRUViNFSeProviderFiorilli200"},
      {4314902, "Porto Alegre", "RS", proFiorilli, ve100, true,
       "TRUViNFSeProviderFiorilliAPIPropria"},
      // The own API only at 1.00 and 1.01; Betha 2.00 is served by no class.
      {5300108, "Brasília", "DF", proBetha, ve200, false, ""},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.codigo);
    TComponenteTeste t;
    TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
    g.SetCodigoMunicipio(k.codigo);
    EXPECT_EQ(g.xMunicipio(), k.nome);
    EXPECT_EQ(g.xUF(), k.uf);
    EXPECT_EQ(g.Provedor(), k.provedor);
    EXPECT_EQ(g.Versao(), k.versao);
    EXPECT_EQ(g.APIPropria(), k.apiPropria);
    if (*k.classe == '\0') {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
    } else {
      EXPECT_EQ(t.Provedor().Classe, k.classe);
    }
  }
}

TEST(ConfiguracoesNFSe, VersaoAsteriscosGuardaAAnterior) {
  TComponenteTeste t;
  TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  g.SetVersao(ve202);  // no provider yet: stored as it is
  g.SetCodigoMunicipio(3304557);
  EXPECT_EQ(g.Versao(), ve202);
  EXPECT_EQ(t.Provedor().Classe, "TRUViNFSeProviderBetha202");
}

TEST(ConfiguracoesNFSe, ErrosDaConsultaDeixamOProvedorAnterior) {
  TComponenteTeste t;
  TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  g.SetCodigoMunicipio(3106200);
  IRUViNFSeXProvider* anterior = t.nfse.Provider();

  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(2927408); }),
            "CodIBGE/Município: [2927408/Salvador] não está associado a nenhum Provedor.");
  EXPECT_EQ(g.xMunicipio(), "Salvador");  // written before the raise
  EXPECT_EQ(t.nfse.Provider(), anterior);
  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(1234567); }),
            "Código do Município [1234567] não Encontrado.");
  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(1100205); }),
            "Código do Município [1100205] não Encontrado.");
  EXPECT_EQ(t.nfse.Provider(), anterior);

  // 0 stores 0 and changes nothing else.
  g.SetCodigoMunicipio(0);
  EXPECT_EQ(g.CodigoMunicipio(), 0);
  EXPECT_EQ(t.nfse.Provider(), anterior);
}

TEST(ConfiguracoesNFSe, LayoutNacionalEscolheOProvedorNacional) {
  TComponenteTeste t;
  TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  g.SetLayoutNFSe(lnfsPadraoNacionalv101);
  g.SetCodigoMunicipio(2927408);  // listed without provider: no error here
  EXPECT_EQ(g.xProvedor(), "PadraoNacional");
  EXPECT_EQ(g.Provedor(), proPadraoNacional);
  EXPECT_EQ(g.Versao(), ve101);
  EXPECT_EQ(t.Provedor().Classe, "TRUViNFSeProviderPadraoNacional");
}

TEST(ConfiguracoesNFSe, LayoutVemDoProvedor) {
  TComponenteTeste t([](teste::TProvedorGravador& p) { p.ConfigGeral().Layout = loProprio; });
  t.nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  EXPECT_EQ(t.nfse.Configuracoes().Geral().Layout(), loProprio);
}

TEST(ConfiguracoesNFSe, VersaoNaoSuportadaPeloProvedorViraVe100) {
  TComponenteTeste t([](teste::TProvedorGravador& p) { p.Versoes = {ve202, ve204}; });
  TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  g.SetCodigoMunicipio(3106200);
  g.SetVersao(ve204);
  EXPECT_EQ(g.Versao(), ve204);
  g.SetVersao(ve203);
  EXPECT_EQ(g.Versao(), ve100);
  EXPECT_EQ(t.Provedor().VersoesAlteradas, (std::vector<TVersaoNFSe>{ve204, ve100}));
}

TEST(ConfiguracoesNFSe, TabServicosExtChegaAoProvedor) {
  TComponenteTeste t;
  TConfiguracoesNFSe& c = t.nfse.Configuracoes();
  c.Arquivos().SetTabServicosExt(true);
  c.Geral().SetCodigoMunicipio(3106200);
  EXPECT_TRUE(t.Provedor().ConfigGeral().TabServicosExt);
  c.Arquivos().SetTabServicosExt(false);
  EXPECT_FALSE(t.Provedor().ConfigGeral().TabServicosExt);
}

void Preencher(TConfiguracoesNFSe& c) {
  TGeralConfNFSe& g = c.Geral();
  g.SetCodigoMunicipio(3106200);
  g.SetCNPJPrefeitura("18715383000140");
  g.SetConsultaLoteAposEnvio(false);
  g.SetConsultaAposCancelar(false);
  g.SetMontarPathSchema(false);
  g.SetAssinaturas(taAssinar);
  g.SetFormatoDiscriminacao(fdJson);
  g.SetGerarTodasSecoes(true);
  g.SetDocumentar(true);
  TEmitenteConfNFSe& e = g.Emitente();
  e.CNPJ = "12345678000195";
  e.InscMun = "123456";
  e.CodigoImobiliario = "77";
  e.RazSocial = "Serviços Ltda";
  e.WSUser = "usuario";
  e.WSSenha = "s3nh@ Secreta";
  e.WSFraseSecr = "frase secreta";
  e.WSChaveAcesso = "token-123";
  e.WSChaveAutoriz = "autoriz-456";
  e.DadosEmitente.NomeFantasia = "Serviços";
  e.DadosEmitente.Email = "fiscal@exemplo.com.br";
  e.DadosEmitente.CodigoMunicipio = "3106200";
  c.Arquivos().SetEmissaoPathNFSe(true);
  c.Arquivos().SetPathGer("/srv/nfse");
  c.Arquivos().SetPathRPS("/srv/nfse/rps");
  c.Arquivos().SetPathNFSe("/srv/nfse/notas");
  c.Arquivos().SetPathCan("/srv/nfse/can");
  c.Arquivos().SetNomeLongoNFSe(true);
  c.Arquivos().SetTabServicosExt(true);
}

TEST(ConfiguracoesNFSe, IniIdaEVolta) {
  TComponenteTeste origem;
  TConfiguracoesNFSe& c = origem.nfse.Configuracoes();
  c.SetChaveCryptINI("chave-do-ini");
  Preencher(c);
  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  // The credentials never stand in clear nor as bare Base64.
  for (const auto& [chave, segredo] :
       {std::pair{"Emitente.WSSenha", "s3nh@ Secreta"}, {"Emitente.WSFraseSecr", "frase secreta"},
        {"Emitente.WSChaveAcesso", "token-123"}, {"Emitente.WSChaveAutoriz", "autoriz-456"}}) {
    SCOPED_TRACE(chave);
    const std::string gravado = ini.ReadString("NFSe", chave, "");
    EXPECT_FALSE(gravado.empty());
    EXPECT_EQ(gravado.find(segredo), std::string::npos);
    EXPECT_NE(gravado, rtl::EncodeBase64(segredo));
  }
  EXPECT_EQ(ini.ReadString("NFSe", "Emitente.WSUser", ""), "usuario");

  TComponenteTeste destino;
  TConfiguracoesNFSe& d = destino.nfse.Configuracoes();
  d.SetChaveCryptINI("chave-do-ini");
  d.LerIni(ini);
  const TGeralConfNFSe& g = d.Geral();
  EXPECT_EQ(g.CodigoMunicipio(), 3106200);
  EXPECT_EQ(g.xMunicipio(), "Belo Horizonte");  // reading ran the lookup
  EXPECT_EQ(destino.Provedor().Classe, "TRUViNFSeProviderWebISS202");
  EXPECT_EQ(g.CNPJPrefeitura(), "18715383000140");
  EXPECT_FALSE(g.ConsultaLoteAposEnvio() || g.ConsultaAposCancelar() || g.MontarPathSchema());
  EXPECT_EQ(g.Assinaturas(), taAssinar);
  EXPECT_EQ(g.FormatoDiscriminacao(), fdJson);
  EXPECT_TRUE(g.GerarTodasSecoes() && g.Documentar());
  const TEmitenteConfNFSe& e = g.Emitente();
  EXPECT_EQ(e.CNPJ, "12345678000195");
  EXPECT_EQ(e.RazSocial, "Serviços Ltda");
  EXPECT_EQ(e.WSUser, "usuario");
  EXPECT_EQ(e.WSSenha, "s3nh@ Secreta");
  EXPECT_EQ(e.WSFraseSecr, "frase secreta");
  EXPECT_EQ(e.WSChaveAcesso, "token-123");
  EXPECT_EQ(e.WSChaveAutoriz, "autoriz-456");
  EXPECT_EQ(e.DadosEmitente.Email, "fiscal@exemplo.com.br");
  EXPECT_EQ(e.DadosEmitente.CodigoMunicipio, "3106200");
  const TArquivosConfNFSe& a = d.Arquivos();
  EXPECT_TRUE(a.EmissaoPathNFSe() && a.NomeLongoNFSe() && a.TabServicosExt());
  EXPECT_EQ(a.PathGer(), "/srv/nfse");
  EXPECT_EQ(a.PathRPS(), "/srv/nfse/rps");
  EXPECT_EQ(a.PathNFSe(), "/srv/nfse/notas");
  EXPECT_EQ(a.PathCan(), "/srv/nfse/can");
  EXPECT_TRUE(destino.Provedor().ConfigGeral().TabServicosExt);
}

TEST(ConfiguracoesNFSe, CredenciaisSemChaveNaoSaoGravadas) {
  TComponenteTeste t;
  TConfiguracoesNFSe& c = t.nfse.Configuracoes();
  c.Geral().Emitente().WSSenha = "segredo";
  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("NFSe", "Emitente.WSSenha", "?"), "");
}

TEST(ConfiguracoesNFSe, CredencialAntigaSoEmBase64AindaSeLe) {
  for (const char* chave : {"", "chave-do-ini"}) {
    SCOPED_TRACE(chave);
    TComponenteTeste t;
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.SetChaveCryptINI(chave);
    rtl::TMemIniFile ini;
    ini.WriteString("NFSe", "Emitente.WSSenha", rtl::EncodeBase64("senha antiga"));
    ini.WriteString("NFSe", "Emitente.WSChaveAcesso", "não é base64!");
    EXPECT_EQ(Erro([&] { c.LerIni(ini); }),
              "Valor inválido na chave \"Emitente.WSChaveAcesso\" da seção \"NFSe\" do arquivo "
              "de configuração: não é Base64");
    EXPECT_EQ(c.Geral().Emitente().WSSenha, "senha antiga");
  }
}

TEST(ConfiguracoesNFSe, PastasDosArquivos) {
  TComponenteTeste t;
  TArquivosConfNFSe& a = t.nfse.Configuracoes().Arquivos();
  const std::string base = t.pasta.Path();

  // Without its own root, a subfolder of the general folder, created.
  a.SetPathGer(base + "/ger");
  EXPECT_EQ(a.GetPathRPS(), base + "/ger/Recibos");
  EXPECT_EQ(a.GetPathCan(), base + "/ger/Can");
  EXPECT_TRUE(rtl::DirectoryExists(base + "/ger/Recibos"));
  EXPECT_TRUE(rtl::DirectoryExists(base + "/ger/Can"));
  a.SetPathGer("");
  EXPECT_EQ(a.GetPathRPS(), base + "/salvar/Recibos");

  // With it, the core's path: the literal only with AdicionarLiteral (the events follow the
  // NFS-e root).
  a.SetPathNFSe(base + "/notas");
  EXPECT_EQ(a.GetPathEvento(), base + "/notas");
  TComponenteTeste comLiteral;
  TArquivosConfNFSe& b = comLiteral.nfse.Configuracoes().Arquivos();
  b.SetAdicionarLiteral(true);
  b.SetPathNFSe(base + "/notas");
  EXPECT_EQ(b.GetPathEvento(), base + "/notas/Eventos");
  EXPECT_EQ(b.GetPathNFSe(), base + "/notas/Notas");
}

TEST(ConfiguracoesNFSe, AssignRefazAConsulta) {
  TComponenteTeste origem;
  origem.nfse.Configuracoes().SetChaveCryptINI("k");
  Preencher(origem.nfse.Configuracoes());
  TComponenteTeste destino;
  destino.nfse.Configuracoes().Assign(origem.nfse.Configuracoes());
  const TGeralConfNFSe& g = destino.nfse.Configuracoes().Geral();
  EXPECT_EQ(g.CodigoMunicipio(), 3106200);
  EXPECT_EQ(g.Provedor(), proWebISS);
  EXPECT_EQ(destino.Provedor().Classe, "TRUViNFSeProviderWebISS202");
  EXPECT_EQ(g.Emitente().WSSenha, "s3nh@ Secreta");
  EXPECT_EQ(destino.nfse.Configuracoes().Arquivos().PathCan(), "/srv/nfse/can");
}

}  // namespace
}  // namespace nfse

namespace nfse {
namespace {

using teste::Erro;

namespace servicos_carregados {

// The state abbreviations of the public table, by the code's first two digits.
std::map<std::string, std::string> Estados(const std::filesystem::path& arquivo) {
  std::map<std::string, std::string> r;
  std::ifstream in(arquivo);
  std::string linha;
  std::getline(in, linha);  // codigo_uf,uf,nome,...
  while (std::getline(in, linha)) {
    const std::size_t v1 = linha.find(','), v2 = linha.find(',', v1 + 1);
    if (v2 != std::string::npos) r[linha.substr(0, v1)] = linha.substr(v1 + 1, v2 - v1 - 1);
  }
  return r;
}

}  // namespace servicos_carregados

// The services INI the program carries names every municipality of the public IBGE table
// (of the shared data folder) with its name and state, so that one without a known provider
// is named in its refusal and the national layout serves any of them.
TEST(ServicosCarregados, TodoMunicipioDaTabelaIBGE) {
  const std::string schemas = qvtest::SchemasDir();
  const std::filesystem::path dados = std::filesystem::path(schemas).parent_path() / "data" / "municipios";
  if (schemas.empty() || !std::filesystem::exists(dados / "municipios_ibge_siafi.csv"))
    GTEST_SKIP() << "IBGE table not found in " << dados << " (set QUORVANTIX_SCHEMAS or provide "
                 << "../shared beside the checkout)";
  TRUViNFSeX nfse;
  nfse.Configuracoes().Arquivos().SetIniServicos("/nao/existe/RUViNFSeXServicos.ini");
  nfse.LerCidades();
  rtl::TMemIniFile ini;
  ini.SetStrings(nfse.Configuracoes().WebServices().Params());
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  int municipios = 0;
  for (int i = 0; i < secoes.Count(); ++i)
    if (secoes[i].size() == 7 && rtl::OnlyNumber(secoes[i]) == secoes[i]) ++municipios;
  EXPECT_EQ(municipios, 5571);

  const auto estados = servicos_carregados::Estados(dados / "estados_ibge.csv");
  std::ifstream in(dados / "municipios_ibge_siafi.csv");
  std::string linha;
  std::getline(in, linha);  // codigo_ibge,nome,...,codigo_uf,...
  int conferidas = 0;
  while (std::getline(in, linha)) {
    if (linha.empty()) continue;
    std::vector<std::string> c;
    for (std::size_t p = 0, v; p <= linha.size(); p = v + 1) {
      v = linha.find(',', p);
      if (v == std::string::npos) v = linha.size();
      c.push_back(linha.substr(p, v - p));
    }
    ASSERT_GE(c.size(), 6u) << linha;
    SCOPED_TRACE(linha);
    EXPECT_EQ(ini.ReadString(c[0], "Nome", "?"), c[1]);
    EXPECT_EQ(ini.ReadString(c[0], "UF", "?"), estados.at(c[5]));
    ++conferidas;
  }
  EXPECT_GE(conferidas, 5570);
  EXPECT_EQ(ini.ReadString("3550308", "Provedor", ""), "ISSSaoPaulo");
  EXPECT_EQ(ini.ReadString("3301900", "Provedor", ""), "CTA");
  EXPECT_TRUE(ini.ValueExists("5208707", "Provedor"));
  EXPECT_EQ(ini.ReadString("5208707", "Provedor", "?"), "");
}

TEST(ServicosCarregados, ConsultaNomeiaOMunicipio) {
  TRUViNFSeX nfse;
  nfse.Configuracoes().Arquivos().SetIniServicos("/nao/existe/RUViNFSeXServicos.ini");
  TGeralConfNFSe& g = nfse.Configuracoes().Geral();
  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(5208707); }),
            "CodIBGE/Município: [5208707/Goiânia] não está associado a nenhum Provedor.");
  EXPECT_EQ(g.xUF(), "GO");
  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(9999999); }),
            "Código do Município [9999999] não Encontrado.");
  // São Paulo's row names its own provider.
  EXPECT_EQ(Erro([&] { g.SetCodigoMunicipio(3550308); }), "(nenhum erro)");
  EXPECT_EQ(g.Provedor(), proISSSaoPaulo);
  ASSERT_NE(nfse.Provider(), nullptr);

  // The national layout serves any municipality of the table.
  g.SetLayoutNFSe(lnfsPadraoNacionalv1);
  g.SetCodigoMunicipio(5208707);
  EXPECT_EQ(g.Provedor(), proPadraoNacional);
  EXPECT_EQ(g.xMunicipio(), "Goiânia");
  ASSERT_NE(nfse.Provider(), nullptr);
}

}  // namespace
}  // namespace nfse
