// The monitor's automatic NFS-e generation against a fresh database: which receivables of
// the company become service notes, the hand-over of each note to its send road (the
// national environment's local peer through the send dialog, or the service-note dialog
// when NFSEX is "N"), what the rows and the log record, and that a second run issues
// nothing twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_nfse.h"
#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "emission/acoes_nfse.h"
#include "emission/servico/enviar_nota_servico.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/rtl/files.h"
#include "tests/peers/nfse_peer.h"

namespace {

// The line without its "[dd/mm/yyyy hh:nn:ss] " stamp.
std::string SemCarimboTarefasNfse(const std::string& linha) {
  return linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha;
}

// The send dialog's NFS-e actions on the national peer's services, with no waits.
class TComplementosNacional : public emission::TComplementosNFSe {
public:
  void Aguarda(int) override {}
};

// The service-note dialog's screen: records what the hand-over set and sends nothing.
struct TTelaNotaServico : emission::IComplementosNotaServico {
  struct TChamada {
    int tag, movimento;
    bool enviardireto, consultando, vaiimprimir;
    std::string codigo;
  };
  bool MostraModal(emission::TForm_EnviarNotaServico& f) override {
    chamadas.push_back({f.Tag, f.movimento, f.enviardireto, f.consultando, f.vaiimprimir,
                        f.codigo});
    return true;
  }
  std::vector<TChamada> chamadas;
};

class TarefasNFSeDb : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '3304557', 'RIO DE JANEIRO', 'RJ')");
    Sql("insert into bairro (codigo, nome) values (7, 'CENTRO')");
    // Service product 2 (fiscal group 2) stands for a receivable; the default service nature
    // 1 gives the group 2 % of ISS.
    Sql("insert into grupofiscal (codigo, ncm) values (2, '')");
    Sql("insert into produto (codigo, nome, servico, grupofiscal, class_fiscal) values"
        " (2, 'SUPORTE TECNICO', 'S', 2, '01.07.01')");
    Sql("update naturezanota set servico = 1, padrao = 1 where codigo = 1");
    Sql("insert into config_tributo_nota (empresa, grupofiscal, uf, cfop_cliente, cfop, icms)"
        " values (1, 2, 'TT', 1, 5933, 2)");
    Sql("insert into tabela_aliquota_iss (empresa, data, aliquota) values (1, curdate(), 2)");
    Sql("update parametros set insc_municipal = '1234567', loteservico = 0, numnota2 = 1,"
        " cnae = '6201501', tipoempresa = 3, regimetributacaoservico = 0, produto_servico = 2"
        " where empresa = 1");
    Sql("update parametros_nota set ambiente_nfse = 'TESTE', metodo_envio = 0,"
        " layout = 'ABRASF' where empresa = 1");
    Cliente(10, "TOMADORA LTDA", "45.997.418/0001-53", "1");

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    tarefas_.NFSe().PastaPrograma = Pasta();
  }
  void TearDown() override {
    form_.reset();
    TEnvioNFCeTest::TearDown();
  }

  void Cliente(int codigo, const std::string& razao, const std::string& cnpj,
               const std::string& geranota, int cidade = 2) {
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep,"
        " fone1, email, geranota) values (" + std::to_string(codigo) + ", '" + razao + "', 0, '" +
        cnpj + "', " + std::to_string(cidade) + ", 7, 'RUA A', '10', '20000-000', '2133334444',"
        " '', " + geranota + ")");
  }
  // A receivable of `valor`; `recebido` is the SQL of its receipt date.
  void Receber(int codigo, int cliente, const std::string& recebido = "curdate()",
               const std::string& status = "F", int empresa = 1, int notaServico = 0) {
    Sql("insert into ct_receber (codigo, empresa, cliente, movimento, tipo, valor, valor_recebido,"
        " vencimento, status, data_recebimento, cod_notaservico) values (" +
        std::to_string(codigo) + ", " + std::to_string(empresa) + ", " + std::to_string(cliente) +
        ", 0, 'AVULSO', 150, 150, curdate(), '" + status + "', " + recebido + ", " +
        std::to_string(notaServico) + ")");
  }

  // The legacy road: NFSEX "N" and the dialog's screen recorded.
  void RotaLegada() {
    Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'N', 1)");
    tarefas_.NFSe().ComplementosNotaServico = &tela_;
  }
  // The national road on the local peer, with the official schemas where the component
  // checks each message.
  void RotaNacional() {
    const std::string ini = Pasta() + "nfse-servicos.ini";
    qvtest::WriteFile(ini, nacional_.ServicosIni(3550308, "SAO PAULO", "SP"));
    nfse::TConfiguracoesNFSe& c = complementos_.NFSeX().Configuracoes();
    c.Arquivos().SetIniServicos(ini);
    c.WebServices().SetTimeOut(5000);
    complementos_.NFSeX().LerCidades();
    const std::string nac = Pasta() + "Schemas/NFSe/PadraoNacional/1.01/";
    rtl::ForceDirectories(nac);
    for (const std::string& a :
         rtl::FindFiles(qvtest::SchemasDir() + "/nfse-nacional/1.01", "*.xsd"))
      qvtest::WriteFile(nac + rtl::ExtractFileName(a), qvtest::ReadFile(a));
    tarefas_.NFSe().ComplementosDFe = &complementos_;
  }

  bool Gera() { return tarefas_.GeraNFSeAutomatica(*form_, 1); }
  std::vector<std::string> Log() const {
    std::vector<std::string> r;
    const rtl::TStringList& linhas = form_->MemoDados.Lines();
    for (int i = 0; i < linhas.Count(); ++i) r.push_back(SemCarimboTarefasNfse(linhas[i]));
    return r;
  }
  std::string NotaDe(int receber) {
    return Valor("select cod_notaservico from ct_receber where codigo = " +
                 std::to_string(receber));
  }

  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  monitor::TTarefasQuorvantix tarefas_;
  TTelaNotaServico tela_;
  TComplementosNacional complementos_;
  qvtest::TNFSeNacionalPeer nacional_;
};

// Only this month's received receivables of clients marked for notes and without a note,
// of this company; each becomes a note handed to the service-note dialog, unshown.
TEST_F(TarefasNFSeDb, SelecionaOsRecebidosDoMesEEntregaAoDialogoLegado) {
  RotaLegada();
  Cliente(11, "SEM NOTA LTDA", "11.222.333/0001-81", "0");
  Cliente(12, "NULO LTDA", "11.444.777/0001-61", "null");
  struct Caso {
    int codigo, cliente;
    const char* recebido;
    const char* status;
    int empresa, notaServico;
    bool selecionado;
  };
  const Caso casos[] = {
      {801, 10, "curdate()", "F", 1, 0, true},
      {802, 10, "date_format(curdate(), '%Y-%m-01')", "F", 1, 0, true},
      {803, 10, "last_day(curdate() - interval 1 month)", "F", 1, 0, false},
      {804, 10, "curdate() - interval 1 year", "F", 1, 0, false},
      {805, 10, "curdate()", "A", 1, 0, false},
      {806, 11, "curdate()", "F", 1, 0, false},
      {807, 12, "curdate()", "F", 1, 0, false},
      {808, 10, "curdate()", "F", 2, 0, false},
      {809, 10, "curdate()", "F", 1, 77, false},
      {810, 10, "null", "F", 1, 0, false},
  };
  for (const Caso& c : casos)
    Receber(c.codigo, c.cliente, c.recebido, c.status, c.empresa, c.notaServico);

  EXPECT_TRUE(Gera());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    if (c.selecionado)
      EXPECT_NE(NotaDe(c.codigo), "0");
    else
      EXPECT_EQ(NotaDe(c.codigo), std::to_string(c.notaServico));
  }
  ASSERT_EQ(tela_.chamadas.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TTelaNotaServico::TChamada& ch = tela_.chamadas[i];
    const int receber = casos[i].codigo;
    EXPECT_EQ(ch.tag, 2);
    EXPECT_EQ(ch.movimento, receber);
    EXPECT_EQ(ch.codigo, NotaDe(receber));
    EXPECT_TRUE(ch.enviardireto);
    EXPECT_FALSE(ch.consultando);
    EXPECT_FALSE(ch.vaiimprimir);
    EXPECT_EQ(Valor("select concat_ws('|', tipo, status, movimento, tipomovimento, total)"
                    " from nota where codigo = " + ch.codigo),
              "1|A|" + std::to_string(receber) + "|AVULSO|150");
  }
  EXPECT_EQ(Log(), (std::vector<std::string>{"Nota gerada e enviada do cliente: TOMADORA LTDA",
                                             "Nota gerada e enviada do cliente: TOMADORA LTDA"}));

  // The next cycle finds them linked: nothing is made or handed over twice.
  EXPECT_TRUE(Gera());
  EXPECT_EQ(tela_.chamadas.size(), 2u);
  EXPECT_EQ(Valor("select count(*) from nota where tipo = 1"), "2");
}

// A receivable that cannot become a note is logged with its reason, and the next one still
// gets its note.
TEST_F(TarefasNFSeDb, ReceberComFalhaNaoParaOsOutros) {
  RotaLegada();
  Cliente(13, "SEM CIDADE LTDA", "11.444.777/0001-61", "1", 0);
  Receber(801, 13);
  Receber(802, 10);
  EXPECT_TRUE(Gera());
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "Erro ao gerar e enviar a nota do cliente SEM CIDADE LTDA: Atenção! UF não"
                       " configurado no cliente 13 - !",
                       "Nota gerada e enviada do cliente: TOMADORA LTDA"}));
  EXPECT_EQ(NotaDe(801), "0");
  EXPECT_NE(NotaDe(802), "0");
  EXPECT_EQ(tela_.chamadas.size(), 1u);
}

// NFSEX "S": the note is built, signed and sent to the national environment, authorised and
// recorded on the note and on the receivable; the next cycle sends nothing again.
TEST_F(TarefasNFSeDb, NotaDoReceberAutorizadaNoAmbienteNacional) {
  QV_REQUIRE_SCHEMAS();
  Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'S', 1)");
  RotaNacional();
  Receber(801, 10);
  EXPECT_TRUE(Gera());
  EXPECT_EQ(Log(), std::vector<std::string>{"Nota gerada e enviada do cliente: TOMADORA LTDA"})
      << form_->MemoDados.Lines().Text();

  ASSERT_EQ(nacional_.Requisicoes().size(), 1u);
  const std::string dps = nacional_.Requisicoes()[0].Documento;
  const nfse::teste::TResultado v = nfse::teste::ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << dps;
  EXPECT_TRUE(nfse::teste::VerificarAssinatura(dps, "infDPS").ok);
  EXPECT_NE(dps.find("<vServ>150.00</vServ>"), std::string::npos) << dps;

  const std::string nota = NotaDe(801);
  const std::string chave = nacional_.Chave(
      nfse::TNFSeW_PadraoNacional::MontarIdDPS(3550308, "12345678000195", "900", "1"));
  ASSERT_EQ(chave.size(), 50u);
  EXPECT_EQ(Valor("select concat_ws('|', status, nfe_codstatus, numero, chave_nfe, movimento)"
                  " from nota where codigo = " + nota),
            "F|100|1|" + chave + "|801");
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 801"), "1");
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");

  EXPECT_TRUE(Gera());
  EXPECT_EQ(nacional_.Requisicoes().size(), 1u);
  EXPECT_EQ(Valor("select count(*) from nota where tipo = 1"), "1");
}

// A refused DPS is not reported as sent: the line says why and the note stays open, linked
// to its receivable so that the next cycle does not build a second one.
TEST_F(TarefasNFSeDb, DpsRecusadaNaoEhDadaComoEnviada) {
  QV_REQUIRE_SCHEMAS();
  RotaNacional();
  nacional_.RecusarProximo("E0312", "Data de competencia posterior a emissao");
  Receber(801, 10);
  EXPECT_TRUE(Gera());
  // The answer's text may take several lines of the log.
  const std::string log = SemCarimboTarefasNfse(form_->MemoDados.Lines().Text());
  EXPECT_EQ(log.rfind("Erro ao gerar e enviar a nota do cliente TOMADORA LTDA: ", 0), 0u) << log;
  EXPECT_NE(log.find("E0312"), std::string::npos) << log;
  EXPECT_EQ(log.find("Nota gerada e enviada"), std::string::npos) << log;
  const std::string nota = NotaDe(801);
  EXPECT_EQ(Valor("select status from nota where codigo = " + nota), "A");

  EXPECT_TRUE(Gera());
  EXPECT_EQ(nacional_.Requisicoes().size(), 1u);
  EXPECT_EQ(Valor("select count(*) from nota where tipo = 1"), "1");
}

// A send dialog that closes without an answer (its routine failed on a box only) has not
// sent the note.
TEST_F(TarefasNFSeDb, EnvioSemRespostaNaoEhDadoComoEnviado) {
  struct TFechada : emission::IComplementosEnviarDFe {
    bool MostraModal(emission::TForm_EnviarDFe&) override { return true; }
  } fechada;
  tarefas_.NFSe().ComplementosDFe = &fechada;
  Receber(801, 10);
  EXPECT_TRUE(Gera());
  EXPECT_EQ(Log(), std::vector<std::string>{"Erro ao gerar e enviar a nota do cliente TOMADORA"
                                            " LTDA: Nota de serviço " + NotaDe(801) +
                                            " não enviada: o envio terminou sem resposta."});
}

}  // namespace
