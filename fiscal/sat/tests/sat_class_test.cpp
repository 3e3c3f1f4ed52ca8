#include "fiscal/sat/sat_class.h"

#include <gtest/gtest.h>

#include "fiscal/sat/sat.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"

namespace {

using namespace sat;

TEST(SATResposta, CamposDaLinhaDeResposta) {
  struct Caso {
    const char* linha;
    int sessao, codigo, erro;
    const char* mensagem;
    int sefaz;
    const char* mensagemSefaz;
  } casos[] = {
      {"123|06000|0000|msg|0|sefaz|QUJD", 123, 6000, 0, "msg", 0, "sefaz"},
      {"5|08000|Em operação|12|", 5, 8000, 0, "Em operação", 12, ""},
      {"7|10000", 7, 10000, 0, "7|10000", 0, ""},
      {"abc", 0, 0, 0, "abc", 0, ""},
      {"9|06010|123|texto|", 9, 6010, 0, "123", 0, ""},
      {"9|06010|12a4|x|", 9, 6010, 0, "12a4", 0, ""},
      {"9|06010|1999|validação|3|rejeitado|", 9, 6010, 1999, "validação", 3, "rejeitado"},
      {"", 0, 0, 0, "", 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    TRUViSATResposta r;
    r.SetRetornoStr(c.linha);
    EXPECT_EQ(r.numeroSessao, c.sessao);
    EXPECT_EQ(r.codigoDeRetorno, c.codigo);
    EXPECT_EQ(r.codigoDeErro, c.erro);
    EXPECT_EQ(r.mensagemRetorno, c.mensagem);
    EXPECT_EQ(r.codigoSEFAZ, c.sefaz);
    EXPECT_EQ(r.mensagemSEFAZ, c.mensagemSefaz);
  }
  TRUViSATResposta r;
  r.SetRetornoStr("1|2||4");
  EXPECT_EQ(r.RetornoLst.size(), 4u);  // empty fields kept
}

TEST(SATStatus, ConversoesDeTexto) {
  bool ok = true;
  EXPECT_EQ(StrToNivelBateria(ok, "medio"), batMEDIO);
  EXPECT_TRUE(ok);
  EXPECT_EQ(StrToNivelBateria(ok, "cheia"), batALTO);
  EXPECT_FALSE(ok);
  EXPECT_EQ(StrToEstadoOperacao(ok, "BLOQUEIO_SEFAZ"), opBLOQUEIO_SEFAZ);
  ok = false;
  EXPECT_EQ(StrToStatusLan(ok, "conectado"), lanCONECTADO);
  EXPECT_FALSE(ok);  // left as it was
  EXPECT_EQ(StrToStatusLan(ok, ""), lanNAO_CONECTADO);
  EXPECT_EQ(EstadoOperacaoToStr(opBLOQUEIO_DESATIVACAO), "BLOQUEIO_DESATIVACAO");
  EXPECT_EQ(NivelBateriaToStr(static_cast<TRUViSATNivelBateria>(7)), "");
  EXPECT_DOUBLE_EQ(SATStrToDateTime("20240131143015"), rtl::EncodeDateTime(2024, 1, 31, 14, 30, 15, 0));
  EXPECT_DOUBLE_EQ(SATStrToDateTime("20241331000000"), 0);
}

TEST(SATConfig, PaginaDeCodigoESeparacaoDePastas) {
  TRUViSAT sat;
  TRUViSATConfig& c = sat.Config();
  c.SetEhUTF8(true);
  EXPECT_EQ(c.PaginaDeCodigo(), 65001);
  c.SetPaginaDeCodigo(1252);
  c.SetEhUTF8(false);
  EXPECT_EQ(c.PaginaDeCodigo(), 1252);

  TRUViSATConfigArquivos& a = sat.ConfigArquivos();
  EXPECT_EQ(a.PastaCFeVenda(), rtl::ProgramPath() + "Vendas");
  a.SetPastaCFeVenda("  /dados/vendas\\/ ");
  EXPECT_EQ(a.PastaCFeVenda(), "/dados/vendas");
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());

  const rtl::TDateTime dia = rtl::EncodeDateTime(2024, 1, 31, 0, 0, 0, 0);
  a.SetSepararPorMes(true);
  EXPECT_EQ(a.CalcPath("/base", "", dia), "/base/202401/");  // month without year: one level
  a.SepararPorCNPJ = a.SepararPorModelo = a.SepararPorAno = true;
  a.SetSepararPorDia(true);
  EXPECT_EQ(a.CalcPath("/base", "11.444.777/0001-61", dia), "/base/11444777000161/CFe/2024/01/31/");
  sat.Config().emit_CNPJ = "11.222.333/0001-81";
  EXPECT_EQ(a.CalcPath("", "", dia), "/dados/vendas/11222333000181/CFe/2024/01/31/");
  sat.OnCalcPath = [](std::string& p, const std::string& cnpj, rtl::TDateTime) { p += "-" + cnpj; };
  EXPECT_EQ(a.CalcPath("/b", "1", dia), "/b/1/CFe/2024/01/31-1/");
}

TEST(SATComponente, ModeloENomeDaBiblioteca) {
  TRUViSAT sat;
  EXPECT_EQ(sat.ModeloStr(), "Não Definido");
  EXPECT_THROW(
      {
        try {
          sat.Inicializar();
        } catch (const ERUViSATErro& e) {
          EXPECT_STREQ(e.what(), "Modelo de SAT não definido");
          throw;
        }
      },
      ERUViSATErro);
  try {
    sat.SetModelo(mfe_Integrador_XML);
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_STREQ(e.what(), "Componente RUViIntegrador não atribuido a RUViSAT");
  }
  sat.SetModelo(satDinamico_stdcall);
  EXPECT_EQ(sat.ModeloStr(), "Emulador_SAT_Dinamico");
  sat.SetModelo(satDinamico_cdecl);
  EXPECT_EQ(sat.ModeloStr(), "Emulador_SAT_Dinamico_cdecl");
  sat.SetNomeDLL("  /opt/sat/libsat.so ");
  EXPECT_EQ(sat.NomeDLL(), "/opt/sat/libsat.so");
  TRUViSAT nenhum;
  try {
    nenhum.SAT().ConsultarSAT();
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_NE(std::string(e.what()).find("Procedure: ConsultarSAT \r\n não implementada para o SAT: Não Definido"),
              std::string::npos);
  }
}

}  // namespace
