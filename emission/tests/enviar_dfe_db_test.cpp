// The send dialog's dispatcher and the invoice send dispatch, on the real database, with
// complements that record what the dialog asks of the modules not built here.
#include "emission/enviar_dfe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "emission/acoes_cfe.h"
#include "emission/envia_nota_eletronica.h"
#include "emission/nota_fiscal.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"

namespace {

using emission::RespostaEnvioDFe;
using emission::TForm_EnviarDFe;

// Records the screen and NF-e console requests; the NFS-e and SAT actions keep the
// defaults (refused with -2).
class TComplementos : public emission::IComplementosEnviarDFe {
public:
  bool MostraModal(TForm_EnviarDFe& form) override {
    ++mostrado;
    acao = form.acao;
    modelo = form.ModeloNota;
    pedecpf = form.pedecpf;
    cpfcnpj = form.cpfcnpj;
    obsnota = form.obsnota;
    utiliza_sat = form.utiliza_sat;
    return true;
  }
  int mostrado = 0;
  std::string acao, modelo, cpfcnpj, obsnota;
  bool pedecpf = false, utiliza_sat = false;
};

class TConsole : public emission::IConsoleNotaEletronica {
public:
  void Abre(int movimento_, int modelo_, const std::string& codigo_, bool enviardireto_,
            const std::string& cpfcnpj_, const std::string&) override {
    movimento = movimento_;
    modelo = modelo_;
    codigo = codigo_;
    enviardireto = enviardireto_;
    cpfcnpj = cpfcnpj_;
  }
  int movimento = 0, modelo = 0;
  std::string codigo, cpfcnpj;
  bool enviardireto = false;
};

class EnviarDFeDb : public qvtest::TEnvioNFCeTest {};

TEST_F(EnviarDFeDb, DespachoPorTipoEAcao) {
  struct Caso {
    const char* nome;
    int tipo;
    const char* acao;
    bool sat;
    bool enviardireto;
    int retCod;
    bool fechado;
    bool timer2;
    const char* titulo;
  };
  const Caso kCasos[] = {
      {"enviar de um CF-e não roda nada", 21, "enviar", false, false, 0, false, false, ""},
      {"enviar direto fecha mesmo sem resposta", 2, "enviar", false, true, 0, false, true, ""},
      {"NFS-e ainda sem módulo", 1, "enviar", false, false, -2, true, false, ""},
      {"NFC-e de empresa com SAT vai ao SAT", 4, "enviar", true, false, -2, true, false, ""},
      {"consulta de empresa com SAT recusada", 4, "consultar", true, false, -2, true, false, ""},
      {"inutilizar um CF-e só muda o título", 21, "inutilizar", false, false, 0, false, false, ""},
      // Actions that answer nothing refuse loudly while their module is missing.
      {"imprimir NFS-e sem módulo fecha", 1, "imprimir", false, false, -2, true, false,
       "IMPRIMINDO NFS-e"},
      // The CF-e actions run through the SAT module: a row without its receipt says so.
      {"imprimir CF-e sem XML avisa", 21, "imprimir", false, false, 0, false, false,
       "IMPRIMINDO CFe"},
      {"e-mail de NFS-e sem módulo fecha", 1, "email", false, false, -2, true, false,
       "Enviando NFS-e por e-mail, aguarde..."},
      {"ação desconhecida não faz nada", 4, "abrir", false, false, 0, false, false,
       "Carregando informações."},
  };
  // Complements with the CF-e actions and without the NFS-e ones, whose refusals the rows pin.
  emission::TComplementosCFeSAT semNFSe;
  complementos_ = &semNFSe;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("update nota set tipo = " + std::to_string(c.tipo) + " where codigo = 100");
    Sql(std::string("update parametros_nota set utiliza_sat = '") + (c.sat ? "S" : "N") + "'");
    Cad().parametros_nota.Close();
    Cad().parametros_nota.Open();
    AbreNota();
    auto f = NovoForm();
    f->nfe().Configuracoes().Arquivos().SetPathSalvar(dir_.Path());
    f->acao = c.acao;
    f->enviardireto = c.enviardireto;
    const size_t caixas = ui_.Shown().size();
    f->Timer1Timer();
    EXPECT_EQ(f->resposta.retCod, c.retCod);
    EXPECT_EQ(f->Fechado(), c.fechado);
    EXPECT_EQ(f->Timer2.Enabled(), c.timer2);
    EXPECT_EQ(f->lblTitulo.Caption(), c.titulo);
    EXPECT_FALSE(f->Timer1.Enabled());
    if (std::string(c.acao) == "enviar" || std::string(c.acao) == "inutilizar") {
      EXPECT_TRUE(f->TituloEmVermelho);
    }
    if (c.retCod == -2 && (std::string(c.acao) == "imprimir" || std::string(c.acao) == "email")) {
      ASSERT_EQ(ui_.Shown().size(), caixas + 1);
      EXPECT_EQ(ui_.Shown().back().Text, emission::kAcaoNaoDisponivel);
    }
    if (c.tipo == 21 && std::string(c.acao) == "imprimir") {
      ASSERT_EQ(ui_.Shown().size(), caixas + 1);
      EXPECT_EQ(ui_.Shown().back().Text, "Nenhum CFe carregado na memória");
    }
    if (std::string(c.acao) == "consultar") {
      ASSERT_EQ(ui_.Shown().size(), caixas + 1);
      EXPECT_EQ(ui_.Shown().back().Text,
                "Não existe consulta de Cupom Fiscal Eletrônico para equipamento SAT.");
    }
  }
}

TEST_F(EnviarDFeDb, EnvioDaNotaGeradaPeloModeloDoDocumento) {
  Sql("update parametros_nota set utiliza_sat = 'S'");
  Cad().parametros_nota.Open();
  TComplementos complementos;
  TConsole console;
  const emission::TNotaFiscal gerador(500, 0, "52998224725", "MESA 4", 1);

  emission::enviaNotaEletronica(gerador, 500, 4, "100", true, true, &complementos, &console);
  EXPECT_EQ(M()._cod_nota, "100");
  EXPECT_EQ(complementos.mostrado, 1);
  EXPECT_EQ(complementos.acao, "enviar");
  EXPECT_EQ(complementos.modelo, "NFCE");
  EXPECT_TRUE(complementos.pedecpf);
  EXPECT_EQ(complementos.cpfcnpj, "52998224725");
  EXPECT_EQ(complementos.obsnota, "MESA 4");
  EXPECT_TRUE(complementos.utiliza_sat);
  EXPECT_EQ(console.modelo, 0);

  emission::enviaNotaEletronica(gerador, 500, 2, "101", true, false, &complementos, &console);
  EXPECT_EQ(M()._cod_nota, "101");
  EXPECT_EQ(complementos.mostrado, 1);
  EXPECT_EQ(console.modelo, 2);
  EXPECT_EQ(console.codigo, "101");
  EXPECT_EQ(console.movimento, 500);
  EXPECT_TRUE(console.enviardireto);
  EXPECT_EQ(console.cpfcnpj, "52998224725");
}

}  // namespace
