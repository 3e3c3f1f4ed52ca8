#include "fiscal/core/dfe_configuracoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

// A configuration with its own INI section, as every document configuration has.
std::unique_ptr<TConfiguracoes> NovaConfiguracao() {
  return std::make_unique<TConfiguracoes>(nullptr, "NFe");
}

// Every setting away from its default.
void Preencher(TConfiguracoes& c) {
  c.SetChaveCryptINI("chave-ini");
  TGeralConf& g = c.Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  g.SetSSLHttpLib(httpOpenSSL);
  g.SetSSLXmlSignLib(xsLibXml2);
  g.SetFormaEmissao(teSVCRS);
  g.SetSalvar(false);
  g.SetExibirErroSchema(false);
  g.SetFormatoAlerta("%TAG% - %MSG%");
  g.SetRetirarAcentos(false);
  g.SetRetirarEspacos(false);
  g.SetIdentarXML(true);
  g.SetValidarDigest(false);
  TWebServicesConf& w = c.WebServices();
  w.SetUF("RS");
  w.SetAmbiente(taProducao);
  w.TimeZoneConf().SetModoDeteccao(tzManual);
  w.TimeZoneConf().SetTimeZoneStr("-04:00");
  w.SetProxyHost("proxy.local");
  w.SetProxyPort("3128");
  w.SetProxyUser("usuario");
  w.SetProxyPass("senha-do-proxy");
  w.SetSalvar(true);
  w.SetTimeOut(15000);
  w.SetTimeOutPorThread(true);
  w.SetVisualizar(true);
  w.SetAjustaAguardaConsultaRet(true);
  w.SetAguardarConsultaRet(3000);
  w.SetIntervaloTentativas(2500);
  w.SetTentativas(7);
  w.SetSSLType(LT_TLSv1_3);
  w.SetQuebradeLinha(";");
  TCertificadosConf& k = c.Certificados();
  k.SetURLPFX("https://certs.example.invalid/a1.pfx");
  k.SetArquivoPFX("/certs/a1.pfx");
  k.SetDadosPFX(std::string("PFX\0\x01\xFF bytes", 12));
  k.SetSenha("senha-do-certificado");
  k.SetNumeroSerie("0a1b2c");
  k.SetVerificarValidade(false);
  TArquivosConf& a = c.Arquivos();
  a.SetPathSalvar("/dados/docs");
  a.SetPathSchemas("/dados/schemas/");
  a.SetIniServicos("/dados/servicos.ini");
  a.SetSalvar(false);
  a.SetAdicionarLiteral(true);
  a.SetSepararPorCNPJ(true);
  a.SetSepararPorIE(true);
  a.SetSepararPorModelo(true);
  a.SetSepararPorAno(true);
  a.SetSepararPorDia(true);
  a.DownloadDFe().PathDownload = "/dados/down/";
  a.DownloadDFe().SepararPorNome = true;
  c.RespTec().SetIdCSRT(2);
  c.RespTec().SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

TEST(TConfiguracoesIni, VoltaIgualDoArquivo) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("config.ini");
  {
    auto origem = NovaConfiguracao();
    Preencher(*origem);
    rtl::TMemIniFile ini(arquivo);
    origem->GravarIni(ini);
    ini.UpdateFile();
  }
  auto c = NovaConfiguracao();
  c->SetChaveCryptINI("chave-ini");
  c->LerIni(rtl::TMemIniFile(arquivo));

  const TGeralConf& g = c->Geral();
  EXPECT_EQ(g.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(g.SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
  EXPECT_EQ(g.FormaEmissao(), teSVCRS);
  EXPECT_FALSE(g.Salvar());
  EXPECT_FALSE(g.ExibirErroSchema());
  EXPECT_EQ(g.FormatoAlerta(), "%TAG% - %MSG%");
  EXPECT_FALSE(g.RetirarAcentos());
  EXPECT_FALSE(g.RetirarEspacos());
  EXPECT_TRUE(g.IdentarXML());
  EXPECT_FALSE(g.ValidarDigest());
  const TWebServicesConf& w = c->WebServices();
  EXPECT_EQ(w.UF(), "RS");
  EXPECT_EQ(w.UFCodigo(), 43);
  EXPECT_EQ(w.Ambiente(), taProducao);
  EXPECT_EQ(w.TimeZoneConf().ModoDeteccao(), tzManual);
  EXPECT_EQ(w.TimeZoneConf().TimeZoneStr(), "-04:00");
  EXPECT_EQ(w.ProxyHost(), "proxy.local");
  EXPECT_EQ(w.ProxyPort(), "3128");
  EXPECT_EQ(w.ProxyUser(), "usuario");
  EXPECT_EQ(w.ProxyPass(), "senha-do-proxy");
  EXPECT_TRUE(w.Salvar());
  EXPECT_EQ(w.TimeOut(), 15000);
  EXPECT_TRUE(w.TimeOutPorThread());
  EXPECT_TRUE(w.Visualizar());
  EXPECT_TRUE(w.AjustaAguardaConsultaRet());
  EXPECT_EQ(w.AguardarConsultaRet(), 3000u);
  EXPECT_EQ(w.IntervaloTentativas(), 2500u);
  EXPECT_EQ(w.Tentativas(), 7);
  EXPECT_EQ(w.SSLType(), LT_TLSv1_3);
  EXPECT_EQ(w.QuebradeLinha(), ";");
  const TCertificadosConf& k = c->Certificados();
  EXPECT_EQ(k.URLPFX(), "https://certs.example.invalid/a1.pfx");
  EXPECT_EQ(k.ArquivoPFX(), "/certs/a1.pfx");
  EXPECT_EQ(k.DadosPFX(), std::string("PFX\0\x01\xFF bytes", 12));
  EXPECT_EQ(k.Senha(), "senha-do-certificado");
  EXPECT_EQ(k.NumeroSerie(), "0A1B2C");
  EXPECT_FALSE(k.VerificarValidade());
  const TArquivosConf& a = c->Arquivos();
  EXPECT_EQ(a.PathSalvar(), "/dados/docs/");
  EXPECT_EQ(a.PathSchemas(), "/dados/schemas/");
  EXPECT_EQ(a.IniServicos(), "/dados/servicos.ini");
  EXPECT_FALSE(a.Salvar());
  EXPECT_TRUE(a.AdicionarLiteral());
  EXPECT_TRUE(a.SepararPorCNPJ());
  EXPECT_TRUE(a.SepararPorIE());
  EXPECT_TRUE(a.SepararPorModelo());
  EXPECT_TRUE(a.SepararPorAno());
  EXPECT_TRUE(a.SepararPorMes());
  EXPECT_TRUE(a.SepararPorDia());
  EXPECT_EQ(a.DownloadDFe().PathDownload, "/dados/down/");
  EXPECT_TRUE(a.DownloadDFe().SepararPorNome);
  EXPECT_EQ(c->RespTec().IdCSRT(), 2);
  EXPECT_EQ(c->RespTec().CSRT(), "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

// The stored forms are the file format other programs share: ordinals (not the tpAmb and
// tpEmis codes), "1"/"0", Base64.
TEST(TConfiguracoesIni, FormasGravadas) {
  auto c = NovaConfiguracao();
  Preencher(*c);
  rtl::TMemIniFile ini;
  c->GravarIni(ini);
  struct Caso {
    const char *secao, *chave, *valor;
  };
  const Caso casos[] = {
      {"DFe", "SSLCryptLib", "1"},          {"DFe", "SSLHttpLib", "3"},
      {"DFe", "SSLXmlSignLib", "4"},        {"DFe", "UF", "RS"},
      {"DFe", "TimeZone.Modo", "2"},        {"DFe", "TimeZone.Str", "-04:00"},
      {"DFe", "VerificarValidade", "0"},    {"DFe", "NumeroSerie", "0A1B2C"},
      {"DFe", "DadosPFX", "UEZYAAH/IGJ5dGVz"},
      {"NFe", "Ambiente", "0"},             {"NFe", "FormaEmissao", "6"},
      {"NFe", "SalvarGer", "0"},            {"NFe", "SalvarWS", "1"},
      {"NFe", "IdentarXML", "1"},           {"NFe", "SSLType", "6"},
      {"NFe", "Timeout", "15000"},          {"NFe", "IntervaloTentativas", "2500"},
      {"NFe", "SepararPorMes", "1"},        {"NFe", "Download.SepararPorNome", "1"},
      {"NFe", "PathSalvar", "/dados/docs/"}, {"NFe", "IdCSRT", "2"},
      {"Proxy", "Servidor", "proxy.local"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.secao) + "/" + caso.chave);
    EXPECT_EQ(ini.ReadString(caso.secao, caso.chave, "<ausente>"), caso.valor);
  }
}

TEST(TConfiguracoesIni, SegredosNuncaEmClaro) {
  struct Caso {
    const char* chaveIni;
    const char* proxyHost;
    bool senhaMantida, proxyMantido, csrtMantido;
  };
  const Caso casos[] = {
      {"chave-ini", "proxy.local", true, true, true},
      {"", "proxy.local", false, true, false},  // the proxy falls back to its host as key
      {"", "", false, false, false},            // no key at all: nothing of them is written
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string("chave '") + caso.chaveIni + "' host '" + caso.proxyHost + "'");
    qvtest::TTempDir dir;
    const std::string arquivo = dir.File("config.ini");
    {
      auto c = NovaConfiguracao();
      Preencher(*c);
      c->SetChaveCryptINI(caso.chaveIni);
      c->WebServices().SetProxyHost(caso.proxyHost);
      rtl::TMemIniFile ini(arquivo);
      c->GravarIni(ini);
      ini.UpdateFile();
    }
    const std::string texto = qvtest::ReadFile(arquivo);
    for (const char* segredo :
         {"senha-do-certificado", "senha-do-proxy", "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"})
      EXPECT_EQ(texto.find(segredo), std::string::npos) << segredo;

    auto lida = NovaConfiguracao();
    lida->SetChaveCryptINI(caso.chaveIni);
    lida->LerIni(rtl::TMemIniFile(arquivo));
    EXPECT_EQ(lida->Certificados().Senha(), caso.senhaMantida ? "senha-do-certificado" : "");
    EXPECT_EQ(lida->WebServices().ProxyPass(), caso.proxyMantido ? "senha-do-proxy" : "");
    EXPECT_EQ(lida->RespTec().CSRT(),
              caso.csrtMantido ? "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO" : "");
  }
}

TEST(TConfiguracoesIni, CifraDaSenhaComoDocumentada) {
  // "abc" with the key "k": 0x61^0x6B, 0x62^0x6B, 0x63^0x6B = 0A 09 08, Base64 "CgkI"
  // (worked by hand). A byte equal to its key byte stays: "k" with "k" is "k", Base64 "aw==".
  struct Caso {
    const char *senha, *gravada;
  };
  const Caso casos[] = {{"abc", "CgkI"}, {"k", "aw=="}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.senha);
    auto c = NovaConfiguracao();
    c->SetChaveCryptINI("k");
    c->Certificados().SetSenha(caso.senha);
    rtl::TMemIniFile ini;
    c->GravarIni(ini);
    EXPECT_EQ(ini.ReadString("DFe", "Senha", ""), caso.gravada);

    auto lida = NovaConfiguracao();
    lida->SetChaveCryptINI("k");
    lida->LerIni(ini);
    EXPECT_EQ(lida->Certificados().Senha(), caso.senha);
  }
}

TEST(TConfiguracoesIni, ChavesAusentesMantemValores) {
  auto c = NovaConfiguracao();
  Preencher(*c);
  c->LerIni(rtl::TMemIniFile());
  // Kept: every key reads with the current value as its default...
  EXPECT_EQ(c->Geral().SSLLib(), libOpenSSL);
  EXPECT_EQ(c->WebServices().UF(), "RS");
  EXPECT_EQ(c->WebServices().Tentativas(), 7);
  EXPECT_EQ(c->Arquivos().PathSalvar(), "/dados/docs/");
  EXPECT_EQ(c->Certificados().NumeroSerie(), "0A1B2C");
  // ...except the PFX bytes and the secrets, which a missing key clears.
  EXPECT_EQ(c->Certificados().DadosPFX(), "");
  EXPECT_EQ(c->Certificados().Senha(), "");
  EXPECT_EQ(c->WebServices().ProxyPass(), "");
  EXPECT_EQ(c->RespTec().CSRT(), "");

  auto padrao = NovaConfiguracao();
  padrao->LerIni(rtl::TMemIniFile());
  EXPECT_EQ(padrao->Geral().SSLLib(), libNone);
  EXPECT_EQ(padrao->Geral().FormaEmissaoCodigo(), 1);
  EXPECT_EQ(padrao->Geral().FormatoAlerta(), kFormatoAlertaPadrao);
  EXPECT_TRUE(padrao->Geral().Salvar());
  EXPECT_EQ(padrao->WebServices().UF(), "SP");
  EXPECT_EQ(padrao->WebServices().UFCodigo(), 35);
  EXPECT_EQ(padrao->WebServices().Ambiente(), taHomologacao);
  EXPECT_EQ(padrao->WebServices().AmbienteCodigo(), 2);
  EXPECT_EQ(padrao->WebServices().TimeOut(), 5000);
  EXPECT_EQ(padrao->WebServices().SSLType(), LT_TLSv1_2);
  EXPECT_EQ(padrao->WebServices().QuebradeLinha(), "|");
  EXPECT_EQ(padrao->WebServices().TimeZoneConf().ModoDeteccao(), tzSistema);
  EXPECT_TRUE(padrao->Certificados().VerificarValidade());
  EXPECT_TRUE(padrao->Arquivos().Salvar());
}

TEST(TConfiguracoesIni, ValoresForaDoDominio) {
  struct Caso {
    const char* chave;
    const char* valor;
    bool validarAmbiente;
    std::optional<std::string> erro;
  };
  const Caso casos[] = {
      {"Ambiente", "7", true, "7 não é valor válido para TRUViTipoAmbiente"},
      {"Ambiente", "7", false, std::nullopt},
      {"SSLType", "99", true, std::nullopt},
      {"FormaEmissao", "-1", true, std::nullopt},
      {"Tentativas", "0", true, std::nullopt},
      {"IntervaloTentativas", "500", true, std::nullopt},
      {"FormatoAlerta", "sem marcas", true, std::nullopt},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.chave) + "=" + caso.valor);
    rtl::TMemIniFile ini;
    ini.WriteString("NFe", caso.chave, caso.valor);
    auto c = NovaConfiguracao();
    if (caso.erro) {
      try {
        c->LerIni(ini, caso.validarAmbiente);
        ADD_FAILURE() << "no error";
      } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message, *caso.erro);
      }
      continue;
    }
    c->LerIni(ini, caso.validarAmbiente);
    // Every one of these leaves (or normalises to) the default.
    EXPECT_EQ(c->WebServices().Ambiente(), taHomologacao);
    EXPECT_EQ(c->WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(c->Geral().FormaEmissao(), teNormal);
    EXPECT_EQ(c->WebServices().Tentativas(), 5);
    EXPECT_EQ(c->WebServices().IntervaloTentativas(), 1000u);
    EXPECT_EQ(c->Geral().FormatoAlerta(), kFormatoAlertaPadrao);
  }
}

TEST(TConfiguracoesIni, SegredoQueNaoEBase64) {
  rtl::TMemIniFile ini;
  ini.WriteString("Proxy", "Senha", "não é base64!");
  auto c = NovaConfiguracao();
  try {
    c->LerIni(ini);
    ADD_FAILURE() << "no error";
  } catch (const ERUViDFeException& e) {
    EXPECT_NE(e.Message.find("\"Senha\" da seção \"Proxy\""), std::string::npos) << e.Message;
  }
}

TEST(TConfiguracoes, EscritasQueNormalizam) {
  auto c = NovaConfiguracao();
  TWebServicesConf& w = c->WebServices();
  w.SetUF("sp");  // upper case only: ignored
  w.SetUF("XX");
  EXPECT_EQ(w.UF(), "SP");
  EXPECT_EQ(w.UFCodigo(), 35);
  w.SetUF("RS");
  EXPECT_EQ(w.UFCodigo(), 43);
  w.SetTentativas(0);
  EXPECT_EQ(w.Tentativas(), 5);
  w.SetIntervaloTentativas(500);
  EXPECT_EQ(w.IntervaloTentativas(), 1000u);
  w.SetIntervaloTentativas(1500);
  EXPECT_EQ(w.IntervaloTentativas(), 1500u);
  c->Certificados().SetNumeroSerie(" 0a 1b 2c ");
  EXPECT_EQ(c->Certificados().NumeroSerie(), "0A1B2C");
  TArquivosConf& a = c->Arquivos();
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());

  TGeralConf& g = c->Geral();
  g.SetSSLCryptLib(cryOpenSSL);
  g.SetSSLHttpLib(httpOpenSSL);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libOpenSSL);
  g.SetSSLHttpLib(httpWinHttp);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLLib(libWinCrypt);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(g.SSLHttpLib(), httpWinHttp);
  EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libWinCrypt);
}

TEST(TConfiguracoes, EspelhaNoSSLDoComponente) {
  TRUViDFe dfe;
  TConfiguracoes& c = dfe.Configuracoes();
  c.Geral().SetSSLHttpLib(httpOpenSSL);
  c.WebServices().SetProxyHost("proxy.local");
  c.WebServices().SetTimeOut(9000);
  c.Certificados().SetNumeroSerie("ab cd");
  c.Certificados().SetSenha("segredo");
  EXPECT_EQ(dfe.SSL().SSLHttpLib(), httpOpenSSL);
  EXPECT_EQ(dfe.SSL().ProxyHost(), "proxy.local");
  EXPECT_EQ(dfe.SSL().TimeOut(), 9000);
  EXPECT_EQ(dfe.SSL().NumeroSerie(), "ABCD");
  EXPECT_EQ(dfe.SSL().Senha(), "segredo");
  // A back end the facade refuses raises and leaves the setting as it was.
  EXPECT_THROW(c.Geral().SetSSLXmlSignLib(xsMsXml), ERUViDFeException);
  EXPECT_EQ(c.Geral().SSLXmlSignLib(), xsNone);
  EXPECT_EQ(dfe.SSL().SSLXmlSignLib(), xsNone);
}

TEST(TConfiguracoes, PastasPadraoDoComponente) {
  TRUViDFe dfe;
  const TArquivosConf& a = dfe.Configuracoes().Arquivos();
  EXPECT_EQ(a.PathSalvar(), rtl::ProgramPath() + "Docs/");
  EXPECT_EQ(a.PathSchemas(), rtl::ProgramPath() + "Schemas/");
  EXPECT_EQ(a.IniServicos(), rtl::ProgramPath() + "RUViServicos.ini");
  // Without an owner nothing points at the program's folder (nor at the root).
  TConfiguracoes solta;
  EXPECT_EQ(solta.Arquivos().PathSalvar(), "");
  EXPECT_EQ(solta.Arquivos().IniServicos(), "");
}

TEST(TConfiguracoes, LerParams) {
  auto c = NovaConfiguracao();
  try {
    c->LerParams("/nao/existe/servicos.ini");
    ADD_FAILURE() << "no error";
  } catch (const ERUViDFeException& e) {
    EXPECT_EQ(e.Message, "Arquivo de Parâmetro não encontrado: /nao/existe/servicos.ini");
  }
  c->LerParams(qvtest::FixturePath("dfe/servicos_teste.ini"));
  EXPECT_NE(c->WebServices().Params().IndexOf("[NFe_SP_H]"), -1);
}

TEST(TArquivosConf, GetPath) {
  struct Caso {
    const char* nome;
    bool cnpj, ie, modelo, ano, mes, dia, literal;
    const char* subpasta;  // the base is the temporary folder + this
    const char* esperado;  // after the temporary folder
  };
  const Caso casos[] = {
      {"cnpj e mes", true, false, false, false, true, false, false, "", "/12345678000195/202403"},
      {"cnpj, ano e mes", true, false, false, true, true, false, false, "", "/12345678000195/2024/03"},
      {"mes e dia", false, false, false, false, true, true, false, "", "/202403/15"},
      {"ie antes do modelo", false, true, true, false, false, false, false, "", "/123456789/55"},
      {"literal nao repetido", false, false, false, false, false, false, true, "/NFe", "/NFe"},
      {"literal", false, false, false, false, false, false, true, "/docs", "/docs/NFe"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    qvtest::TTempDir dir;
    TConfiguracoes c;
    TArquivosConf& a = c.Arquivos();
    a.SetSepararPorCNPJ(caso.cnpj);
    a.SetSepararPorIE(caso.ie);
    a.SetSepararPorModelo(caso.modelo);
    a.SetSepararPorAno(caso.ano);
    a.SetSepararPorMes(caso.mes);
    a.SetSepararPorDia(caso.dia);
    a.SetAdicionarLiteral(caso.literal);
    const std::string obtido = a.GetPath(dir.Path() + caso.subpasta, "NFe", "12.345.678/0001-95",
                                         "123.456.789", rtl::EncodeDate(2024, 3, 15), "55");
    EXPECT_EQ(obtido, dir.Path() + caso.esperado);
    EXPECT_TRUE(rtl::DirectoryExists(obtido));
  }
  // The levels are fixed by the first call: switching CNPJ off later keeps its level.
  qvtest::TTempDir dir;
  TConfiguracoes c;
  c.Arquivos().SetSepararPorCNPJ(true);
  c.Arquivos().GetPath(dir.Path(), "", "12345678000195");
  c.Arquivos().SetSepararPorCNPJ(false);
  EXPECT_EQ(c.Arquivos().GetPath(dir.Path(), "", "12345678000195"), dir.Path() + "/12345678000195");
}

// --- DataHoraAtualFusoConfigurado ---------------------------------------------------------

class FusoFixo {
public:
  explicit FusoFixo(const char* tz) {
    if (const char* atual = std::getenv("TZ")) salvo_ = atual;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FusoFixo() {
    if (salvo_)
      setenv("TZ", salvo_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> salvo_;
};

TEST(DataHoraAtualFusoConfigurado, TresModos) {
  // The machine at UTC-01:00, an offset no state has, so each mode shows which it used.
  FusoFixo fuso("<-01>1");
  struct Caso {
    TTimeZoneModoDeteccao modo;
    const char* texto;
    const char* uf;
    int minutosDoUTC;
  };
  const Caso casos[] = {
      {tzSistema, "", "SP", -60},
      {tzPCN, "", "SP", -180},
      {tzPCN, "", "RS", -180},
      {tzPCN, "", "AM", -240},
      {tzPCN, "", "MT", -240},
      {tzPCN, "", "AC", -300},
      {tzManual, "+05:30", "SP", 330},
      {tzManual, "-02:00", "AC", -120},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.uf) + " " + caso.texto + " modo " + std::to_string(caso.modo));
    TConfiguracoes c;
    c.WebServices().SetUF(caso.uf);
    c.WebServices().TimeZoneConf().SetModoDeteccao(caso.modo);
    c.WebServices().TimeZoneConf().SetTimeZoneStr(caso.texto);
    // Universal time from the C library, apart from the routine under test.
    const rtl::TDateTime esperado =
        rtl::kUnixDateDelta + (static_cast<double>(std::time(nullptr)) + caso.minutosDoUTC * 60.0) /
                                  86400.0;
    const rtl::TDateTime obtido = DataHoraAtualFusoConfigurado(c.WebServices());
    EXPECT_LT(std::fabs(obtido - esperado) * 86400.0, 2.0)
        << rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", obtido);
  }
}

}  // namespace
}  // namespace dfe
