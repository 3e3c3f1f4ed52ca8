// What the NFC-e send routines write into the rows and which rows the resend takes, on the
// real database and without the tax authority.
#include "emission/envia_nfce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emission/configura_nfe.h"
#include "emission/enviar_dfe.h"
#include "emission/gera_nfce.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/dialogs.h"

namespace {

using emission::RespostaEnvioDFe;

class EnviaNFCeDb : public qvtest::TEnvioNFCeTest {
protected:
  std::string Coluna(const std::string& coluna, int codigo = 100) {
    return Valor("select " + coluna + " from nota where codigo = " + std::to_string(codigo));
  }
};

TEST_F(EnviaNFCeDb, EmissaoOfflineDeixaAsMarcasDaContingencia) {
  for (const bool pergunta : {false, true}) {
    SCOPED_TRACE(pergunta ? "pergunta e o operador recusa" : "imprime sem perguntar");
    Sql(std::string("update parametros set perguntaimprimenfce = '") + (pergunta ? "S" : "N") + "'");
    AbreNota();
    auto f = NovoForm();
    emission::ConfiguraNFe(*f, false);
    ASSERT_TRUE(emission::GeraNFCe(f->nfe(), {false, "", "", false}));
    f->nfe().NotasFiscais().GerarNFe();
    if (pergunta) ui_.QueueAnswer(ui::mrNo);
    emission::EmiteNFCeOffline(*f);

    const std::string xml = Coluna("nfe_xml");
    const size_t id = xml.find("Id=\"NFe");
    ASSERT_NE(id, std::string::npos);
    const std::string chave = xml.substr(id + 7, 44);
    EXPECT_EQ(Coluna("status"), "F");
    EXPECT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
    EXPECT_EQ(Coluna("nfe_codstatus"), "-1");
    EXPECT_EQ(Coluna("nfe_digval"), "0");
    EXPECT_EQ(Coluna("chave_nfe"), chave);
    EXPECT_EQ(Coluna("nfe_recibo"), "NFe" + chave);
    EXPECT_EQ(Coluna("date_format(nfe_datarecibo, '%Y-%m-%d')"), "1899-12-30");
    EXPECT_EQ(Coluna("tipo"), "4");
    EXPECT_EQ(Valor("select numnota from pedido where codigo = 500"), Coluna("nota"));
    EXPECT_EQ(Valor("select nota from ct_receber where codigo = 700"), Coluna("nota"));
    EXPECT_EQ(f->ImprimirAposEnvio, !pergunta);
  }
}

TEST_F(EnviaNFCeDb, GravaRetornoComCodigoZeroGravaNulo) {
  AbreNota();
  const rtl::TDateTime emissao = rtl::EncodeDate(2026, 3, 4);
  const rtl::TDateTime recibo = rtl::EncodeDateTime(2026, 3, 4, 10, 20, 30, 0);
  emission::GravaRetornoNFCe(0, "P", "35260312345678000195650010000000071000001007", "351000",
                             "Lote em processamento", "", "abc=", "<NFe/>", emissao, recibo);
  EXPECT_EQ(Coluna("coalesce(nfe_codstatus, 'nulo')"), "nulo");
  EXPECT_EQ(Coluna("status"), "P");
  EXPECT_EQ(Coluna("sincronizado"), "N");
  EXPECT_EQ(Coluna("chave_nfe"), "35260312345678000195650010000000071000001007");
  EXPECT_EQ(Coluna("nfe_recibo"), "351000");
  EXPECT_EQ(Coluna("date_format(nfe_datarecibo, '%Y-%m-%d %H:%i:%s')"), "2026-03-04 10:20:30");
  EXPECT_EQ(Coluna("date_format(dataemissao, '%Y-%m-%d')"), "2026-03-04");
  EXPECT_EQ(Coluna("nfe_digval"), "abc=");
  EXPECT_EQ(Coluna("nfe_xml"), "<NFe/>");
  EXPECT_NE(Coluna("coalesce(hora_emissao, 'nula')"), "nula");
}

TEST_F(EnviaNFCeDb, ReenvioSoDeNFCeEmContingenciaDentroDasTentativas) {
  // 201 and 203 are resent; 202 is a model-55 note with the same marks, 204 used up its
  // attempts, 205 is dated tomorrow, 206 belongs to another company, 207 is authorised.
  Sql("insert into nota (codigo, empresa, tipo, status, nota, serie, data, nfe_protocolo,"
      " nfe_codstatus, tentativas_envio) values"
      " (201, 1, 4, 'F', '21', '1', now(), 'CONTINGENCIA', -1, 0),"
      " (202, 1, 2, 'F', '22', '1', now(), 'CONTINGENCIA', -1, 0),"
      " (203, 1, 4, 'F', '23', '1', now(), 'CONTINGENCIA', -1, 5),"
      " (204, 1, 4, 'F', '24', '1', now(), 'CONTINGENCIA', -1, 6),"
      " (205, 1, 4, 'F', '25', '1', now() + interval 1 day, 'CONTINGENCIA', -1, 0),"
      " (206, 2, 4, 'F', '26', '1', now(), 'CONTINGENCIA', -1, 0),"
      " (207, 1, 4, 'F', '27', '1', now(), '135260000000001', 100, 0)");
  db::TQuery q;
  emission::AbreNotasContingencia(q, 1);
  std::vector<int> codigos;
  for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("codigo").AsInteger());
  EXPECT_EQ(codigos, (std::vector<int>{201, 203}));

  struct Caso {
    int codigo;
    int retCod;
    const char* retMsg;
  };
  const Caso kCasos[] = {
      {204, emission::kRetFalha, "A nota 24 (código 204) já teve 6 tentativas de envio."},
      {202, emission::kRetRecusada, "A nota 22 (código 202) não é uma NFC-e em contingência nem à espera da resposta da SEFAZ."},
      {207, emission::kRetRecusada, "A nota 27 (código 207) não é uma NFC-e em contingência nem à espera da resposta da SEFAZ."},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.codigo);
    AbreNota(c.codigo);
    auto f = NovoForm();
    RespostaEnvioDFe r;
    emission::EnviaNFCeContingencia(*f, r);
    EXPECT_EQ(r.retCod, c.retCod);
    EXPECT_EQ(r.retMsg, c.retMsg);
    // Nothing was configured, so nothing was sent.
    EXPECT_EQ(f->nfe().Configuracoes().Geral().ModeloDF(), nfe::moNFe);
  }
}

TEST_F(EnviaNFCeDb, CertificadoVencidoParaOReenvioAntesDeTudo) {
  Sql("update nota set status = 'F', nfe_protocolo = 'CONTINGENCIA', nfe_codstatus = -1"
      " where codigo = 100");
  Sql("update parametros_nota set vencimento_cerficado = current_date");
  AbreNota();
  auto f = NovoForm();
  RespostaEnvioDFe r;
  emission::EnviaNFCeContingencia(*f, r);
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retTitulo, "");
  EXPECT_EQ(r.retMsg, "Atenção! Certificado digital da EMPRESA: 1 vencido em : " +
                          rtl::FormatDateTime("dd/mm/yyyy", rtl::Date(),
                                              rtl::TFormatSettings::Brazil()));
  EXPECT_EQ(f->nfe().Configuracoes().Geral().ModeloDF(), nfe::moNFe);
  EXPECT_EQ(Coluna("tentativas_envio"), "0");
}

}  // namespace
