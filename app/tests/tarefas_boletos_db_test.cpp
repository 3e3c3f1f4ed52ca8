// The boleto duty against a fresh database, with a scripted bank client in place of the
// banks' web services: what the component is asked, and what each bank state books.

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/processa_retorno_boleto.h"
#include "app/tarefas_boletos.h"
#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/ui/memo.h"
#include "tests/support/test_support.h"

namespace {

using namespace boleto;

std::string SemCarimbo(const std::string& linha) {
  return linha.size() > 22 && linha[0] == '[' ? linha.substr(22) : linha;
}

// What the bank client saw of one query.
struct TConsulta {
  std::string SeuNumero, NossoNumero, CodigoMora, EspecieDoc, Sacado, Logradouro, KeyUser;
  std::string ClientID, ClientSecret, Scope, VersaoDF, DadosCRT, DadosKEY, ArquivoCRT;
  // The bank the component was on, as its layout names it, and the issuer's kind settings.
  TRUViTipoCobranca Tipo = cobNenhum;
  std::string Banco, Modalidade;
  TRUViCaracTitulo CaracTitulo = tcSimples;
  double ValorDocumento = 0, PercentualMulta = 0, ValorMoraJuros = 0;
  bool MultaValorFixo = false;
  TRUViTipoAmbienteWS Ambiente = tawsHomologacao;
  TRUViOperacao Operacao = tpInclui;
  rtl::TDateTime DataMulta = 0, DataProtesto = 0;
};

// The answers by receivable code, and the queries made.
std::map<std::string, TRUViBoletoTituloRet> g_respostas;
std::vector<TConsulta> g_consultas;

class TClienteRoteiro : public TBoletoWSClass {
public:
  using TBoletoWSClass::TBoletoWSClass;
  TRequisicaoBoletoWS GerarRemessa(TRUViTitulo* t) override {
    TRUViBoleto& b = Boleto();
    const TRUViWebService& ws = b.Configuracoes.WebService;
    const TRUViCedenteWS& c = b.Cedente().CedenteWS;
    TConsulta q;
    q.SeuNumero = t->SeuNumero;
    q.Tipo = b.Banco().TipoCobranca();
    q.Banco = b.Banco().Nome();
    q.Modalidade = b.Cedente().Modalidade;
    q.CaracTitulo = b.Cedente().CaracTitulo;
    q.NossoNumero = t->NossoNumero();
    q.CodigoMora = t->CodigoMora();
    q.EspecieDoc = t->EspecieDoc;
    q.Sacado = t->Sacado.NomeSacado;
    q.Logradouro = t->Sacado.Logradouro;
    q.KeyUser = c.KeyUser;
    q.ClientID = c.ClientID;
    q.ClientSecret = c.ClientSecret;
    q.Scope = c.Scope;
    q.VersaoDF = ws.VersaoDF;
    q.DadosCRT = ws.DadosCRT;
    q.DadosKEY = ws.DadosKEY;
    q.ArquivoCRT = ws.ArquivoCRT;
    q.ValorDocumento = t->ValorDocumento().ToDouble();
    q.PercentualMulta = t->PercentualMulta;
    q.ValorMoraJuros = t->ValorMoraJuros;
    q.MultaValorFixo = t->MultaValorFixo;
    q.Ambiente = ws.Ambiente;
    q.Operacao = ws.Operacao;
    q.DataMulta = t->DataMulta;
    q.DataProtesto = t->DataProtesto;
    g_consultas.push_back(q);
    TRequisicaoBoletoWS r;
    r.URL = t->SeuNumero;
    return r;
  }
  void LerRetorno(const TRespostaBoletoWS& resposta, TRUViBoletoRetornoWS& retorno) override {
    const auto it = g_respostas.find(resposta.Corpo);
    if (it != g_respostas.end()) retorno.DadosRet.TituloRet = it->second;
  }
};

TRUViBoletoTituloRet Resposta(const std::string& estado, double documento = 150.0) {
  TRUViBoletoTituloRet t;
  t.CodigoEstadoTituloCobranca = estado;
  t.EstadoTituloCobranca = "Estado " + estado;
  t.ValorDocumento = rtl::Currency(documento);
  t.Vencimento = rtl::EncodeDate(2026, 12, 20);
  t.NossoNumero = "0000123";
  t.CodBarras = "75691000000152300";
  t.Sacado.NomeSacado = "JOSE DA SILVA";
  return t;
}

class BoletosDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_respostas.clear();
    g_consultas.clear();
    RegistrarBoletoWS(cobBancoob, [](TRUViBoleto& b) { return std::make_unique<TClienteRoteiro>(b); });
    Sql("insert into parametros (empresa, cnpj, dinheiro, condicao, historico_conta_receber)"
        " values (1, '12345678000195', 10, 5, '77')");
    Sql("insert into parametrizacao (empresa, campo, valor) values (1, 'HISTORICO_TARIFA_BOLETO', '88')");
    Sql("insert into banco (codigo, numero, nome) values (1, '756', 'SICOOB'), (2, '033', 'SANTANDER'),"
        " (3, '748', 'SICREDI'), (4, '001', 'BANCO DO BRASIL')");
    Sql("insert into agencia (codigo, banco, numero) values (1, 1, '3069'), (2, 2, '1234-5'),"
        " (3, 3, '0100'), (4, 4, '1111')");
    // 1 Sicoob; 2 Sicoob without the account's check digit; 3 Santander whose workspace is
    // not a GUID; 4 Sicredi; 5 Banco do Brasil (not served by this duty).
    Sql("insert into conta_banco (codigo, empresa, agencia, conta, convenio, carteira, modalidade,"
        " tipocobranca, layoutarquivo, razao, cnpj, percentual_valor, juros, multa, diasprotesto,"
        " tarifa_boleto, pix_client_id, pix_secret_key, pix_certificado_cer, pix_chaveprivada,"
        " pix_ambiente, fornecedor, boleto_workspace) values"
        " (1, 1, 1, '12345-6', '123456', '1', '1', 'cobBancoob', 'CNAB240', 'EMPRESA TESTE',"
        "  '12345678000195', 2, 3, 2, 5, 0, 'cid', 'segredo', 'CERT-PEM', 'KEY-PEM', 1, 40, null),"
        " (2, 1, 1, '123456', '123456', '1', '1', 'cobBancoob', 'CNAB240', 'EMPRESA TESTE',"
        "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 0, 40, null),"
        " (3, 1, 2, '1234-5', '123', '101', '1', 'cobSantander', 'CNAB400', 'EMPRESA TESTE',"
        "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 0, 40, 'nao-e-guid'),"
        " (4, 1, 3, '12345-6', '123', '1', '1', 'cobSicred', 'CNAB240', 'EMPRESA TESTE',"
        "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 0, 40, null),"
        " (5, 1, 4, '12345-6', '123', '1', '1', 'cobBancoDoBrasil', 'CNAB240', 'EMPRESA TESTE',"
        "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 0, 40, null)");
    Sql("insert into cliente (codigo, razao, tipo, cpf, endereco, numero, cep, email) values"
        " (9, 'José da Silva', 1, '529.982.247-25', 'Rua das Acácias com um nome bem comprido 1', '10',"
        " '87000-000', 'jose@example.com')");

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->ArquivoIni = dir_.File("ERP.INI");
    auto tarefas = std::make_unique<monitor::TTarefasQuorvantix>();
    boletos_ = &tarefas->Boletos();
    // The bank answers 200 for the titles it knows and 500 for any other.
    boletos_->AposConfigurar = [](TRUViBoleto& b) {
      b.Configuracoes.WebService.Transporte = [](const TRequisicaoBoletoWS& r) {
        return g_respostas.count(r.URL) ? TRespostaBoletoWS{200, r.URL} : TRespostaBoletoWS{500, "falha"};
      };
    };
    form_->SetTarefas(std::move(tarefas));
  }
  void TearDown() override {
    form_.reset();
    for (const TRUViTipoCobranca tipo : {cobBancoob, cobBancoSicoob, cobSantander}) RegistrarBoletoWS(tipo, nullptr);
    TCadDbTest::TearDown();
  }

  // An open, registered receivable of `valor` on account `conta`, due in five days.
  void Receber(int codigo, int conta, const std::string& valor = "150.00",
               const std::string& extra = "") {
    Sql("insert into ct_receber (codigo, empresa, cliente, valor, data, vencimento, status,"
        " conta_boleto, gerouboleto, id_integracao, nomeremessa, descricao) values (" +
        std::to_string(codigo) + ", 1, 9, " + valor + ", '2026-01-10', curdate() + interval 5 day,"
        " 'A', " + std::to_string(conta) + ", 'S', 'REG-" + std::to_string(codigo) +
        "', repeat('R', 47), 'Receb')");
    if (!extra.empty()) Sql("update ct_receber set " + extra + " where codigo = " + std::to_string(codigo));
  }

  void Roda() {
    ASSERT_TRUE(boletos_->ProcessaBoletos(*form_));
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> r;
    for (const std::string& l : form_->MemoDados.Lines()) r.push_back(SemCarimbo(l));
    return r;
  }
  bool Registrou(const std::string& texto) const {
    for (const std::string& l : Log())
      if (l == texto) return true;
    return false;
  }
  std::string TodoLog() const { return form_->MemoDados.Lines().Text(); }
  std::string Hoje() { return Valor("select curdate()"); }

  qvtest::TTempDir dir_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  monitor::TTarefasBoletos* boletos_ = nullptr;
};

TEST_F(BoletosDb, TituloConsultadoComAsRegrasDaConta) {
  Receber(101, 1);
  g_respostas["101"] = Resposta("02");
  form_->ckDetalharLogs.SetChecked(true);
  Roda();
  ASSERT_EQ(g_consultas.size(), 1u) << TodoLog();
  const TConsulta& q = g_consultas[0];
  EXPECT_EQ(q.SeuNumero, "101");
  EXPECT_EQ(q.Operacao, tpConsultaDetalhe);
  EXPECT_EQ(q.Ambiente, tawsProducao);
  // tipomora 2: the monthly rates of 150.00 as amounts.
  EXPECT_EQ(q.CodigoMora, "1");
  EXPECT_TRUE(q.MultaValorFixo);
  EXPECT_DOUBLE_EQ(q.ValorDocumento, 150.0);
  EXPECT_NEAR(q.PercentualMulta, 3.00, 1e-9);
  EXPECT_NEAR(q.ValorMoraJuros, 0.15, 1e-9);
  EXPECT_EQ(q.EspecieDoc, "DM");
  EXPECT_EQ(q.Sacado, "JOSE DA SILVA");
  EXPECT_EQ(q.Logradouro, "RUA DAS ACACIAS COM UM NOME BE");
  EXPECT_GT(q.DataProtesto, q.DataMulta);
  // Sicoob: the client id twice, no key user, the certificate and key from memory only.
  EXPECT_EQ(q.ClientID, "cid");
  EXPECT_EQ(q.ClientSecret, "cid");
  EXPECT_EQ(q.KeyUser, "");
  EXPECT_EQ(q.Scope, "boletos_inclusao boletos_consulta boletos_alteracao");
  EXPECT_EQ(q.VersaoDF, "V3");
  EXPECT_EQ(q.DadosCRT, "CERT-PEM");
  EXPECT_EQ(q.DadosKEY, "KEY-PEM");
  EXPECT_EQ(q.ArquivoCRT, "");
  EXPECT_FALSE(rtl::DirectoryExists("Boletos"));
  EXPECT_FALSE(rtl::DirectoryExists(dir_.File("Boletos")));

  // The detailed log: the call's values and the whole answer.
  for (const char* linha : {"BANCO       = SICOOB", "CODIGO      = 101", "VENCIMENTO  = 20/12/2026",
                            "HTTP_Result = 200", "indicadorContinuidade      = 0",
                            "valorOriginal              = 150,00", "JSON = 101"})
    EXPECT_TRUE(Registrou(linha)) << linha << "\n" << TodoLog();
  EXPECT_TRUE(Registrou(std::string(109, '-')));

  EXPECT_EQ(Log().front(), "Iniciando processamento de boletos...");
  EXPECT_EQ(Log().back(), "Processamento de boletos finalizado.");
  EXPECT_EQ(Valor("select concat(status, '|', status_boleto, '|', nomeretorno) from ct_receber"),
            "A|02|BOLETO ONLINE");
  EXPECT_NE(TodoLog().find("SICOOB: Status: NÃO LIQUIDADO - 101 - Venc: 20/12/2026 - José da Silva. Motivo: "),
            std::string::npos)
      << TodoLog();
}

TEST_F(BoletosDb, PagoLiquidaEUmLancamentoSo) {
  Receber(102, 1, "140.00", "acrescimos = 10");
  TRUViBoletoTituloRet pago = Resposta("6");
  pago.ValorPago = rtl::Currency(152.30);
  g_respostas["102"] = pago;
  Roda();
  EXPECT_EQ(Valor("select concat(status, '|', valor_recebido, '|', juros, '|', desconto, '|',"
                  " data_recebimento = curdate(), '|', data_baixa = curdate(), '|', conta_deposito, '|',"
                  " val_deposito, '|', status_boleto, '|', id_integracao, '|', acrescimos)"
                  " from ct_receber where codigo = 102"),
            "F|152.3|2.3|0|1|1|1|152.30|06|75691000000152300|10.00")
      << TodoLog();
  EXPECT_EQ(Valor("select concat(valor, '|', cred_deb, '|', tipo, '|', historico, '|', forma_pagto, '|',"
                  " movimento, '|', data = curdate(), '|', descricao) from lanca_conta"),
            "152.30|C|RECEBIMENTO|77|10|102|1|RECEB POR RETORNO. COD RECEB: 102 José da Silva ARQ RET.: "
            "RETORNO ONLINE");
  EXPECT_EQ(Valor("select concat(tot_dinheiro, '|', saldo_anterior) from mov_conta"), "152.30|0.00");
  EXPECT_TRUE(Registrou("SICOOB: Status: Liquidado - 102 - Venc: 20/12/2026 - José da Silva")) << TodoLog();

  // Received: out of the selection; the same answer booked again changes nothing.
  g_consultas.clear();
  Roda();
  EXPECT_TRUE(g_consultas.empty());
  EXPECT_TRUE(monitor::ProcessaRetornoBoleto(boletos_->RUViBoleto(), 0, 102, 1, 0, "756", "SICOOB",
                                             "José da Silva", form_->MemoDados, false));
  EXPECT_EQ(Valor("select count(*) from lanca_conta"), "1");
}

TEST_F(BoletosDb, TarifaVistaDuasVezesUmLancamento) {
  Receber(103, 1);
  TRUViBoletoTituloRet tarifa = Resposta("28");
  tarifa.ValorDespesaCobranca = rtl::Currency(2.5);
  tarifa.DataMovimento = rtl::EncodeDate(2026, 3, 2);
  g_respostas["103"] = tarifa;
  Roda();
  Roda();
  EXPECT_EQ(g_consultas.size(), 2u);
  EXPECT_EQ(Valor("select group_concat(concat(valor, '|', cred_deb, '|', data, '|', historico, '|', movimento))"
                  " from lanca_conta"),
            "-2.50|D|2026-03-02|88|103") << TodoLog();
  EXPECT_EQ(Valor("select group_concat(concat(status, '|', valor, '|', valor_pago, '|', cliente, '|', tipo, '|',"
                  " data_pagamento, '|', descricao)) from ct_pagar"),
            "F|2.5|2.5|40|TARIFA BOLETO|2026-03-02|TARIFA DE BOLETO REF CONTA RECEBER: 103");
  EXPECT_EQ(Valor("select status from ct_receber"), "A");
}

TEST_F(BoletosDb, EstadosDoBanco) {
  const struct {
    int codigo;
    const char* estado;
    const char* linha;   // the start of its log line
    const char* gravado; // status_boleto|id_integracao
  } kCasos[] = {
      {110, "7", "SICOOB: Status: BAIXADO - 110 - Venc: 20/12/2026 - José da Silva. Motivo: ", "10|null"},
      {111, "09", "SICOOB: Status: BAIXADO - 111", "10|null"},
      {112, "11", "SICOOB: Status: NÃO LIQUIDADO - 112", "11|REG-112"},
      {113, "05", "SICOOB: Status: Estado 05 - Venc: 20/12/2026 - 113 - José da Silva", "null|REG-113"},
      {114, "06", nullptr, "null|REG-114"},  // paid without a value: nothing
  };
  for (const auto& c : kCasos) {
    Receber(c.codigo, 1);
    g_respostas[std::to_string(c.codigo)] = Resposta(c.estado);
  }
  Roda();
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.codigo);
    const std::string cod = std::to_string(c.codigo);
    EXPECT_EQ(Valor("select concat(coalesce(status_boleto, 'null'), '|', coalesce(id_integracao, 'null'))"
                    " from ct_receber where codigo = " + cod),
              c.gravado);
    if (c.linha) {
      EXPECT_NE(TodoLog().find(c.linha), std::string::npos) << TodoLog();
    }
  }
  EXPECT_NE(Valor("select descricao from ct_receber where codigo = 110").find("Boleto Cancelado/Baixado"),
            std::string::npos);
  EXPECT_EQ(Valor("select count(*) from lanca_conta"), "0");
}

TEST_F(BoletosDb, LinhasPuladasEFalhasPorLinha) {
  Receber(120, 2);  // account without "-"
  Receber(121, 3);  // Santander without a workspace GUID
  Receber(122, 4);  // Sicredi: no layout in this version
  Receber(123, 5);  // Banco do Brasil: not selected
  Receber(124, 1, "150.00", "vencimento = curdate() + interval 10 day");  // too far ahead
  Receber(125, 1, "150.00", "nosso_numero = '99'");                       // own number stored
  Receber(126, 1, "150.00", "nomeremessa = 'curto'");
  Receber(127, 1);  // the query fails at the bank
  Roda();
  EXPECT_EQ(ui_.MessagesProcessed(), 4);  // after each selected row, skipped ones too
  EXPECT_TRUE(Registrou("O dígito verificador da conta deve ser separado por um \"-\". Conta: 123456"))
      << TodoLog();
  EXPECT_TRUE(Registrou("ERRO processar boleto 122 - José da Silva: Layout do banco cobSicred não disponível"))
      << TodoLog();
  bool banco = false;
  for (const std::string& l : Log()) banco |= l.rfind("ERRO processar boleto 127 - José da Silva: Erro: ", 0) == 0;
  EXPECT_TRUE(banco) << TodoLog();
  ASSERT_EQ(g_consultas.size(), 1u);
  EXPECT_EQ(g_consultas[0].SeuNumero, "127");
  for (const std::string& l : Log()) EXPECT_EQ(l.find("121"), std::string::npos) << l;
  EXPECT_EQ(Log().back(), "Processamento de boletos finalizado.");

  // With no client for the bank, the row names the bank as not available.
  RegistrarBoletoWS(cobBancoob, nullptr);
  Roda();
  EXPECT_TRUE(Registrou("ERRO processar boleto 127 - José da Silva: Web service de boletos do banco "
                        "SICOOB não disponível nesta versão"))
      << TodoLog();
}

// A Santander account and then a Sicoob one stored under the other Sicoob kind: each is read on
// its own bank's layout, with none of the other's issuer settings; a kind no bank has fails its
// row by name.
TEST_F(BoletosDb, CadaContaNoSeuBancoNoMesmoCiclo) {
  for (const TRUViTipoCobranca tipo : {cobBancoSicoob, cobSantander})
    RegistrarBoletoWS(tipo, [](TRUViBoleto& b) { return std::make_unique<TClienteRoteiro>(b); });
  Sql("insert into conta_banco (codigo, empresa, agencia, conta, convenio, carteira, modalidade,"
      " tipocobranca, layoutarquivo, razao, cnpj, percentual_valor, juros, multa, diasprotesto,"
      " tarifa_boleto, pix_client_id, pix_secret_key, pix_certificado_cer, pix_chaveprivada,"
      " pix_ambiente, fornecedor, boleto_workspace) values"
      " (6, 1, 2, '1234-5', '123', '3', '101', 'cobSantander', 'CNAB400', 'EMPRESA TESTE',"
      "  '12345678000195', 0, 0, 0, 0, 0, 'cid', 'seg', 'CERT', 'KEY', 1, 40,"
      "  '0f8fad5b-d9cb-469f-a165-70867728950e'),"
      " (7, 1, 1, '12345-6', '123456', '1', '1', 'cobBancoSicoob', 'CNAB240', 'EMPRESA TESTE',"
      "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 1, 40, null),"
      " (8, 1, 1, '12345-6', '123456', '1', '1', 'cobXpto', 'CNAB240', 'EMPRESA TESTE',"
      "  '12345678000195', 0, 0, 0, 0, 0, 'cid', '', '', '', 1, 40, null)");
  Receber(130, 6);
  Receber(131, 7, "150.00", "vencimento = curdate() + interval 6 day");
  Receber(132, 8, "150.00", "vencimento = curdate() + interval 7 day");
  for (const char* codigo : {"130", "131", "132"}) g_respostas[codigo] = Resposta("02");
  Roda();
  const struct {
    const char* SeuNumero;
    TRUViTipoCobranca Tipo;
    const char *Banco, *Modalidade, *KeyUser, *ClientSecret;
    TRUViCaracTitulo CaracTitulo;
  } kEsperadas[] = {
      {"130", cobSantander, "BANCO SANTANDER", "101", "0f8fad5b-d9cb-469f-a165-70867728950e", "seg", tcCaucionada},
      {"131", cobBancoSicoob, "SICOOB", "", "", "", tcSimples},  // none of Santander's settings
  };
  ASSERT_EQ(g_consultas.size(), std::size(kEsperadas)) << TodoLog();
  for (std::size_t i = 0; i < std::size(kEsperadas); ++i) {
    const auto& e = kEsperadas[i];
    const TConsulta& q = g_consultas[i];
    SCOPED_TRACE(e.SeuNumero);
    EXPECT_EQ(q.SeuNumero, e.SeuNumero);
    EXPECT_EQ(q.Tipo, e.Tipo);
    EXPECT_EQ(q.Banco, e.Banco);
    EXPECT_EQ(q.Modalidade, e.Modalidade);
    EXPECT_EQ(q.KeyUser, e.KeyUser);
    EXPECT_EQ(q.ClientSecret, e.ClientSecret);
    EXPECT_EQ(q.CaracTitulo, e.CaracTitulo);
  }
  EXPECT_TRUE(Registrou("ERRO processar boleto 132 - José da Silva: Tipo de cobrança desconhecido: cobXpto"))
      << TodoLog();
  EXPECT_EQ(Valor("select group_concat(concat(codigo, '|', coalesce(status_boleto, 'null')) order by codigo)"
                  " from ct_receber"),
            "130|02,131|02,132|null")
      << TodoLog();
}

TEST_F(BoletosDb, SemConexaoUmaLinha) {
  Receber(101, 1);
  // A session that still answers is kept: the link is gone and cannot be made again.
  Cad().erp.Disconnect();
  Cad().erp.Port = 1;
  Roda();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].rfind("Falha na conexão com o banco de dados: ", 0), 0u) << TodoLog();
  EXPECT_TRUE(g_consultas.empty());
}

TEST_F(BoletosDb, SemRespostaDuasLinhas) {
  ui::TMemo memo;
  TRUViBoleto vazio;
  EXPECT_FALSE(monitor::ProcessaRetornoBoleto(vazio, 0, 7, 1, 0, "756", "SICOOB", "CLIENTE", memo, false));
  ASSERT_EQ(memo.Lines().Count(), 2);
  EXPECT_EQ(SemCarimbo(memo.Lines()[0]), "SICOOB: ERRO HTTP Cod: 7 - CLIENTE");
  EXPECT_EQ(SemCarimbo(memo.Lines()[1]), "SICOOB: Nenhum retorno obtido - Codigo: 7 - CLIENTE");
}

TEST_F(BoletosDb, MenuConsultaBoletosNaoMexeNosTimers) {
  const struct {
    bool principal, whatsapp, transporte;
  } kCasos[] = {{true, false, true}, {false, true, false}};
  for (const auto& c : kCasos) {
    form_->Timer.SetEnabled(c.principal);
    form_->Timer1.SetEnabled(c.whatsapp);
    form_->TimerTransporte.SetEnabled(c.transporte);
    form_->MemoDados.Clear();
    EXPECT_TRUE(form_->ExecutaAcao("Dispara Consulta Boletos"));
    EXPECT_EQ(TodoLog().find("não disponível nesta versão do monitor"), std::string::npos) << TodoLog();
    EXPECT_EQ(form_->Timer.Enabled(), c.principal);
    EXPECT_EQ(form_->Timer1.Enabled(), c.whatsapp);
    EXPECT_EQ(form_->TimerTransporte.Enabled(), c.transporte);
  }
}

TEST(Guid, Formato) {
  const struct {
    const char* texto;
    bool guid, valido;
  } kCasos[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true, true},
      {"0F8FAD5B-D9CB-469F-A165-70867728950E", true, true},
      {" 0f8fad5b-d9cb-469f-a165-70867728950e ", false, true},  // trimmed by ValidaGUID
      {"0f8fad5b-d9cb-469f-a165-70867728950", false, false},
      {"0f8fad5bd-9cb-469f-a165-70867728950e", false, false},
      {"0f8fad5b-d9cb-469f-a165-70867728950g", false, false},
      {"", false, false},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(monitor::FormatoGUID(c.texto), c.guid);
    EXPECT_EQ(monitor::ValidaGUID(c.texto), c.valido);
  }
}

}  // namespace
