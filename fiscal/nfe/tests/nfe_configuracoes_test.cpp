#include "fiscal/nfe/nfe_configuracoes.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

TEST(ConfiguracoesNFe, NovaConfiguracaoTemOsPadroesDaNFe) {
  TConfiguracoesNFe c;
  EXPECT_EQ(c.SessaoIni(), "NFe");
  EXPECT_EQ(c.WebServices().ResourceName(), "RUViNFeServicos");
  const TGeralConfNFe& g = c.Geral();
  EXPECT_EQ(g.ModeloDF(), moNFe);
  EXPECT_EQ(g.ModeloDFCodigo(), 55);
  EXPECT_EQ(g.VersaoDF(), ve400);
  EXPECT_EQ(g.VersaoQRCode(), veqr200);
  EXPECT_TRUE(g.CamposFatObrigatorios());
  EXPECT_FALSE(g.AtualizarXMLCancelado());
  EXPECT_EQ(g.ForcarGerarTagRejeicao938(), fgtNunca);
  EXPECT_EQ(g.ForcarGerarTagRejeicao906(), fgtNunca);
  EXPECT_EQ(g.IdCSC(), "");
  EXPECT_EQ(g.CSC(), "");
  const TArquivosConfNFe& a = c.Arquivos();
  EXPECT_FALSE(a.EmissaoPathNFe() || a.SalvarEvento() || a.SalvarApenasNFeProcessadas() ||
               a.NormatizarMunicipios());
  EXPECT_EQ(a.PathNFe() + a.PathInu() + a.PathEvento() + a.PathArquivoMunicipios(), "");
}

TEST(ConfiguracoesNFe, ModeloDFCodigoSegueOModelo) {
  TConfiguracoesNFe c;
  c.Geral().SetModeloDF(moNFCe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 65);
  c.Geral().SetModeloDF(moNFe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 55);
}

TEST(ConfiguracoesNFe, IdCSCFicaComSeisDigitos) {
  struct Caso {
    const char* anterior;
    const char* novo;
    const char* guardado;
  };
  const Caso kCasos[] = {
      {"", "1", "000001"},
      {"", "42", "000042"},
      {"", "abc", "000000"},       // not a number
      {"", "1234567", "123456"},   // longer: its first six
      {"000007", "7", "000007"},
      {"000001", "000001", "000001"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.anterior) + " <- " + k.novo);
    TConfiguracoesNFe c;
    c.Geral().SetIdCSC(k.anterior);
    c.Geral().SetIdCSC(k.novo);
    EXPECT_EQ(c.Geral().IdCSC(), k.guardado);
  }
}

TEST(ConfiguracoesNFe, CSCGuardadoSemBrancos) {
  TConfiguracoesNFe c;
  c.Geral().SetCSC("  ABCD1234EFGH5678  ");
  EXPECT_EQ(c.Geral().CSC(), "ABCD1234EFGH5678");
}

// Every NF-e setting away from its default, the CSC and CSRT among them.
void PreencherTudo(TConfiguracoesNFe& c) {
  c.SetChaveCryptINI("chave-da-instalacao");
  TGeralConfNFe& g = c.Geral();
  g.SetModeloDF(moNFCe);
  g.SetVersaoDF(ve310);
  g.SetAtualizarXMLCancelado(true);
  g.SetIdCSC("2");
  g.SetCSC("0123456789ABCDEF0123456789ABCDEF0123");
  g.SetVersaoQRCode(veqr300);
  g.SetCamposFatObrigatorios(false);
  g.SetForcarGerarTagRejeicao938(fgtSomenteHomologacao);
  g.SetForcarGerarTagRejeicao906(fgtSempre);
  c.RespTec().SetIdCSRT(3);
  c.RespTec().SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  TArquivosConfNFe& a = c.Arquivos();
  a.SetEmissaoPathNFe(true);
  a.SetSalvarEvento(true);
  a.SetSalvarApenasNFeProcessadas(true);
  a.SetNormatizarMunicipios(true);
  a.SetPathNFe("/dados/nfe");
  a.SetPathInu("/dados/inu");
  a.SetPathEvento("/dados/evento");
  a.SetPathArquivoMunicipios("/dados/ibge");
}

TEST(ConfiguracoesNFe, IniRestauraTudoSemOSegredoEmClaro) {
  TConfiguracoesNFe origem;
  PreencherTudo(origem);
  rtl::TMemIniFile ini;
  origem.GravarIni(ini);

  EXPECT_EQ(ini.ReadString("NFe", "TagNT2018005", ""), "2");
  EXPECT_FALSE(ini.ValueExists("NFe", "ForcarGerarTagRejeicao938"));
  EXPECT_EQ(ini.ReadString("NFe", "ModeloDF", ""), "1");
  EXPECT_EQ(ini.ReadString("NFe", "IdCSC", ""), "000002");
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  const std::string texto = linhas.Text();
  EXPECT_EQ(texto.find(origem.Geral().CSC()), std::string::npos) << texto;
  EXPECT_EQ(texto.find(origem.RespTec().CSRT()), std::string::npos) << texto;
  EXPECT_NE(ini.ReadString("NFe", "CSC", ""), "");

  TConfiguracoesNFe lida;
  lida.SetChaveCryptINI("chave-da-instalacao");
  lida.LerIni(ini);
  const TGeralConfNFe& g = lida.Geral();
  EXPECT_EQ(g.ModeloDF(), moNFCe);
  EXPECT_EQ(g.ModeloDFCodigo(), 65);
  EXPECT_EQ(g.VersaoDF(), ve310);
  EXPECT_TRUE(g.AtualizarXMLCancelado());
  EXPECT_EQ(g.IdCSC(), "000002");
  EXPECT_EQ(g.CSC(), origem.Geral().CSC());
  EXPECT_EQ(g.VersaoQRCode(), veqr300);
  EXPECT_FALSE(g.CamposFatObrigatorios());
  EXPECT_EQ(g.ForcarGerarTagRejeicao938(), fgtSomenteHomologacao);
  EXPECT_EQ(g.ForcarGerarTagRejeicao906(), fgtSempre);
  EXPECT_EQ(lida.RespTec().CSRT(), origem.RespTec().CSRT());
  const TArquivosConfNFe& a = lida.Arquivos();
  EXPECT_TRUE(a.EmissaoPathNFe() && a.SalvarEvento() && a.SalvarApenasNFeProcessadas() &&
              a.NormatizarMunicipios());
  EXPECT_EQ(a.PathNFe(), "/dados/nfe");
  EXPECT_EQ(a.PathInu(), "/dados/inu");
  EXPECT_EQ(a.PathEvento(), "/dados/evento");
  EXPECT_EQ(a.PathArquivoMunicipios(), "/dados/ibge");
}

TEST(ConfiguracoesNFe, CSCSemChaveNaoEGravadoECSCEmClaroEAceito) {
  TConfiguracoesNFe semChave;
  semChave.Geral().SetCSC("0123456789ABCDEF");
  rtl::TMemIniFile ini;
  semChave.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("NFe", "CSC", "(ausente)"), "");

  for (const char* chave : {"", "chave-da-instalacao"}) {
    SCOPED_TRACE(std::string("ChaveCryptINI \"") + chave + "\"");
    rtl::TMemIniFile manual;
    manual.WriteString("NFe", "CSC", "0123456789ABCDEF");  // written by hand, in clear
    TConfiguracoesNFe c;
    c.SetChaveCryptINI(chave);
    c.LerIni(manual);
    EXPECT_EQ(c.Geral().CSC(), "0123456789ABCDEF");
  }
}

TEST(ConfiguracoesNFe, IniSemAsChavesDaNFeMantemOsValores) {
  TConfiguracoesNFe c;
  PreencherTudo(c);
  rtl::TMemIniFile vazio;
  vazio.WriteString("NFe", "ModeloDF", "9");  // outside the enumeration
  c.LerIni(vazio);
  EXPECT_EQ(c.Geral().ModeloDF(), moNFCe);
  EXPECT_EQ(c.Geral().CSC(), "0123456789ABCDEF0123456789ABCDEF0123");
  EXPECT_EQ(c.Geral().IdCSC(), "000002");
  EXPECT_EQ(c.Geral().ForcarGerarTagRejeicao938(), fgtSomenteHomologacao);
  EXPECT_EQ(c.Arquivos().PathEvento(), "/dados/evento");
  EXPECT_TRUE(c.Arquivos().SalvarApenasNFeProcessadas());
}

TEST(ConfiguracoesNFe, AssignCopiaOsGruposDaNFe) {
  TConfiguracoesNFe origem;
  PreencherTudo(origem);
  TConfiguracoesNFe copia;
  copia.Assign(origem);
  EXPECT_EQ(copia.Geral().ModeloDFCodigo(), 65);
  EXPECT_EQ(copia.Geral().CSC(), origem.Geral().CSC());
  EXPECT_EQ(copia.Geral().ForcarGerarTagRejeicao906(), fgtSempre);
  EXPECT_EQ(copia.Arquivos().PathNFe(), "/dados/nfe");
  EXPECT_TRUE(copia.Arquivos().EmissaoPathNFe());
}

TEST(ConfiguracoesNFe, PastasDasNotasDoModeloEDosEventos) {
  qvtest::TTempDir tmp;
  struct Caso {
    int modelo;
    const char* pasta;  // under PathNFe
  };
  // Without an owner, model 0 is the NF-e.
  const Caso kCasos[] = {{0, "/NFe"}, {55, "/NFe"}, {65, "/NFCe"}};
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.modelo);
    TConfiguracoesNFe c;
    c.Arquivos().SetPathNFe(tmp.Path());
    c.Arquivos().SetSepararPorModelo(true);
    const std::string pasta = c.Arquivos().GetPathNFe(0, "", "", k.modelo);
    EXPECT_EQ(pasta, tmp.Path() + k.pasta);
    EXPECT_TRUE(rtl::DirectoryExists(pasta));
  }

  TConfiguracoesNFe c;
  c.Arquivos().SetPathEvento(tmp.Path());
  c.Arquivos().SetAdicionarLiteral(true);
  const std::string evento = c.Arquivos().GetPathEvento(dfe::teCCe, "", "", 0);
  EXPECT_EQ(evento, tmp.Path() + "/Evento/CCe");
  EXPECT_TRUE(rtl::DirectoryExists(evento));
}

// The owning component names the model for model 0.
class TComponenteNFCe : public dfe::TRUViDFe {
public:
  std::string GetNomeModeloDFe() const override { return "NFCe"; }
};

TEST(ConfiguracoesNFe, ModeloZeroUsaONomeDoComponente) {
  qvtest::TTempDir tmp;
  TComponenteNFCe componente;
  TConfiguracoesNFe c(&componente);
  c.Arquivos().SetPathNFe(tmp.Path());
  c.Arquivos().SetSepararPorModelo(true);
  EXPECT_EQ(c.Arquivos().GetPathNFe(0, "", "", 0), tmp.Path() + "/NFCe");
}

}  // namespace
}  // namespace nfe
