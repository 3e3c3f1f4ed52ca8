#include "boleto/bancos/banco_uniprime.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_bradesco_motivos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences; the layout in force picks its rows before the common ones.
constexpr TOcorrenciaBanco kOcorrencias240Uniprime[] = {
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto,
               "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(15, toRetornoBaixadoFrancoPagamento, "15-Franco de Pagamento"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"),
    Ocorrencia(26, toRetornoComandoRecusado, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoRecebimentoInstrucaoAlterarDados, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"),
    Ocorrencia(34, toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"),
    Ocorrencia(36, toRetornoConfirmacaoEmailSMS, "36-Confirmação de Envio de E-mail/SMS"),
    Ocorrencia(37, toRetornoEmailSMSRejeitado, "37-Envio de E-mail/SMS Rejeitado"),
    Ocorrencia(38, toRetornoAlterarPrazoLimiteRecebimento, "38-Confirmação de Alteração do Prazo Limite de Recebimento"),
    Ocorrencia(39, toRetornoDispensarPrazoLimiteRecebimento, "39-Confirmação de Dispensa de Prazo Limite de Recebimento"),
    Ocorrencia(40, toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Beneficiario"),
    Ocorrencia(41, toRetornoAcertoControleParticipante, "41-Confirmação da Alteração do Número Controle do Participante"),
    Ocorrencia(42, toRetornoRecebimentoInstrucaoAlterarNomeSacado, "42-Confirmação da Alteração dos Dados do Pagador"),
    Ocorrencia(43, toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador/Avalista"),
    Ocorrencia(44, toRetornoChequeDevolvido, "44-Título Pago com Cheque Devolvido"),
    Ocorrencia(45, toRetornoChequeCompensado, "45-Título Pago com Cheque Compensado"),
    Ocorrencia(46, toRetornoRecebimentoInstrucaoSustarProtesto, "46-Instrução para Cancelar Protesto Confirmada"),
    Ocorrencia(47, toRetornoProtestoImediatoFalencia, "47-Instrução para Protesto para Fins Falimentares Confirmada"),
    Ocorrencia(48, toRemessaTransferenciaCarteira,
               "48-Confirmação de Instrução de Transferência de Carteira/Modalidade de Cobrança"),
    Ocorrencia(49, toRetornoTipoCobrancaAlterado, "49-Alteração de Contrato de Cobrança"),
    Ocorrencia(50, toRetornoChequePendenteCompensacao, "50-Título Pago com Cheque Pendente de Liquidação"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Pagador"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA não Reconhecido pelo Pagador"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA recusado pela CIP"),
    Ocorrencia(54, toRetornoBaixaTituloNegativadoSemProtesto,
               "54-Confirmação da Instrução de Baixa de Título Negativado sem Protesto"),
};
constexpr TOcorrenciaBanco kOcorrencias400Uniprime[] = {
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções da Agência"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada Rejeitada por CEP Irregular"),
    Ocorrencia(25, toRetornoProtestoImediatoFalencia, "25-Confirmação Recebimento Instrução de Protesto Falimentar"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(32, toRetornoComandoRecusado, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(40, toRetornoEstornoPagamento, "40-Estorno de Pagamento"),
    Ocorrencia(55, toRetornoTituloSustadoJudicialmente, "55-Sustado Judicial"),
    Ocorrencia(68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"),
    Ocorrencia(69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"),
    Ocorrencia(74, toRetornoConfirmacaoPedidoExclNegativacao, "74-Confirmação Pedido de Exclusão de Negatativação"),
};
constexpr TOcorrenciaBanco kOcorrenciasComunsUniprime[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos Pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrências do Pagador"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
    Ocorrencia(73, toRetornoConfirmacaoRecebPedidoNegativacao, "73-Confirmação Recebimento Pedido de Negativação"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasUniprime{
    .Cnab240 = kOcorrencias240Uniprime,
    .Cnab400 = kOcorrencias400Uniprime,
    .Comum = kOcorrenciasComunsUniprime,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// Movement codes of the remittance detail (109-110): 20 changes a title's value but reads back
// as a registration; 22, 68 and 69 are read only.
constexpr TOcorrenciaBanco kMovimentosUniprime[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(3, toRemessaProtestoFinsFalimentares),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(18, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(20, toRemessaAlterarValorTitulo),
    SoLeitura(22, toRemessaTransfCessaoCreditoIDProd10),
    Ocorrencia(23, toRemessaTransferenciaCarteira),
    Ocorrencia(24, toRemessaDevTransferenciaCarteira),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    SoLeitura(68, toRemessaAcertarRateioCredito),
    SoLeitura(69, toRemessaCancelarRateioCredito),
};
constexpr TTabelaOcorrencias kTabelaMovimentosUniprime{
    .Comum = kMovimentosUniprime,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosUniprime{
    .Nome = "Uniprime",
    .Numero = 99,
    .Digito = 10,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasUniprime,
    .MovimentosLidos = &kTabelaMovimentosUniprime,
    .MovimentosEscritos = &kTabelaMovimentosUniprime,
};

constexpr TMotivoBradesco kMotivosProprioUniprime[] = {
    {toRetornoBaixaRejeitada, 42, "42-Codigo para baixa/devolucao invalido"},
    {toRetornoComandoRecusado, 28, "28-Código de desconto inválido"},
    {toRetornoDebitoTarifas, 13, "13-Tarifa titulo pago no Uniprime"},
    {toRetornoDebitoTarifas, 110, "110-Tarifa reg/pagto Uniprime"},
};
constexpr TMotivosBancoBradesco kMotivosUniprime{.Proprios = kMotivosProprioUniprime};

constexpr TEspecieBanco kEspeciesUniprime[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"},
};

// Header record, CNAB 400 — Uniprime collection remittance layout (Bradesco's shape).
constexpr TCampoCnab kHeader400Uniprime[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e da remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, '9', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 108, 'X', "Brancos"},
    {109, 110, 'X', "Identificação do sistema"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Uniprime[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Brancos"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta corrente"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Controle do participante"},
    {63, 65, '9', "Zeros"},
    {66, 66, '9', "Indicador de multa"},
    {67, 70, '9', "Percentual de multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto por dia"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 105, 'X', "Brancos"},
    {106, 106, '9', "Indicador de rateio"},
    {107, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, '9', "Banco e agência cobradores"},
    {148, 149, 'X', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Brancos"},
    {327, 334, '9', "CEP do sacado"},
    {335, 394, 'X', "Primeira mensagem"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message record (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400Uniprime[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 366, 'X', "Brancos"},
    {367, 369, '9', "Carteira"},
    {370, 374, '9', "Agência"},
    {375, 381, '9', "Conta corrente"},
    {382, 382, 'X', "Dígito da conta"},
    {383, 393, '9', "Nosso número"},
    {394, 394, 'X', "Dígito do nosso número"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400Uniprime[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Uniprime[] = {
    {"Header", 400, Marca400('0'), kHeader400Uniprime},
    {"Transação", 400, Marca400('1'), kDetalhe400Uniprime},
    {"Mensagem", 400, Marca400('2'), kMensagem400Uniprime},
    {"Trailer", 400, Marca400('9'), kTrailer400Uniprime},
};

}  // namespace

TRUViBancoUniprime::TRUViBancoUniprime(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosUniprime) {}

std::span<const TRegistroCnab> TRUViBancoUniprime::RegistrosCnab() const { return kRegistros400Uniprime; }

std::string TRUViBancoUniprime::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(titulo.Carteira() + titulo.NossoNumero());
}

std::string TRUViBancoUniprime::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoUniprime::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoUniprime::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), fpTamanhoAgencia) + titulo.Carteira() + titulo.NossoNumero() +
         ZerosEsquerda(rtl::RightStr(c.Conta(), 7), 7) + "0";
}

std::string TRUViBancoUniprime::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasUniprime, LayoutRemessa(), tipo);
}

std::string TRUViBancoUniprime::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoBradesco(tipo, codMotivo, kMotivosUniprime);
}

std::string TRUViBancoUniprime::DigitoRemessa(TRUViTitulo& titulo) {
  const std::string n = rtl::OnlyNumber(titulo.NossoNumero());
  const bool zeros = n.find_first_not_of('0') == std::string::npos;
  if (n.empty() || (Cedente().ResponEmissao == tbBancoEmite && zeros)) return "0";
  return CalcularDigitoVerificador(titulo);
}

void TRUViBancoUniprime::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Uniprime[0], {"01REMESSA01", "COBRANCA", c.CodigoCedente, c.NomeCedente, "099", "UNIPRIME",
                                 DataCnab(Agora(), "ddmmyy"), "", "MX", std::to_string(numeroRemessa), "", "000001"})));
}

void TRUViBancoUniprime::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  if (rtl::UTF8Length(c.ContaDigito) > 1)
    throw ERUViBoleto("Remessa CNAB 400 do Uniprime, " + IdentificacaoTitulo(titulo) + ": dígito da conta \"" +
                      c.ContaDigito + "\" não cabe na posição de um caractere do registro");
  const std::string nossoNumero = ZerosEsquerda(rtl::OnlyNumber(titulo.NossoNumero()), 11);
  const std::string digito = DigitoRemessa(titulo);
  const std::string carteira = std::to_string(InteiroDef(titulo.Carteira(), 0));
  const std::string agencia = std::to_string(rtl::StrToInt64Def(rtl::OnlyNumber(c.Agencia()), 0));
  const std::string conta = std::to_string(rtl::StrToInt64Def(rtl::OnlyNumber(c.Conta()), 0));
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const std::string instrucoes = InstrucoesBradesco400(titulo, movimento);
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const rtl::TStringList& mensagem = titulo.Mensagem;
  const int sequencia = remessa.Count() + 1;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Uniprime[1],
      {"1", "", "0", carteira, agencia, conta, c.ContaDigito, titulo.SeuNumero, "000",
       titulo.PercentualMulta > 0 ? "2" : "0", std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)),
       nossoNumero, digito, Centavos(titulo.ValorDescontoAntDia), titulo.CarteiraEnvio == tceCedente ? "2" : "1", "",
       "2", "", movimento, titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()),
       "00000000", CodigoEspecie(kEspeciesUniprime, rtl::Trim(titulo.EspecieDoc)), "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF, "", rtl::OnlyNumber(s.CEP),
       mensagem.Count() > 0 ? mensagem[0] : "", std::to_string(sequencia)})));
  // The message record is a line of its own: the lines after it count it.
  if (mensagem.Count() >= 2) {
    const auto linha = [&](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
    remessa.Add(rtl::UpperCase(MontarRegistro(kRegistros400Uniprime[2],
                                              {"2", linha(1), linha(2), linha(3), linha(4), "", carteira, agencia,
                                               conta, c.ContaDigito, nossoNumero, digito,
                                               std::to_string(sequencia + 1)})));
  }
}

void TRUViBancoUniprime::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Uniprime[3], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoUniprime::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  boleto.DataCreditoLanc = Data(retorno, header, 380, 382, 384, 2);

  const std::string_view detalhe = retorno[1];
  const std::string agencia = TextoTrim(detalhe, 26, 25 + fpTamanhoAgencia);
  const std::string conta = TextoTrim(detalhe, 30, 29 + fpTamanhoConta);
  const std::string contaDigito = Texto(detalhe, 37, 37);
  const bool pessoaFisica = Inteiro(detalhe, 2, 3) == 11;
  const std::string documento = pessoaFisica ? Texto(detalhe, 7, 17) : Texto(detalhe, 4, 17);
  ValidarDadosRetorno(agencia, conta);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.CodigoCedente, 20))
    throw rtl::Exception("Código da Empresa do arquivo inválido");
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = contaDigito;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(Texto(linha, 71, 81));
    t.SetCarteira(Texto(linha, 22, 24));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
    LerMotivosBradesco400(*this, linha, ocorrencia, t);
  }
}

void TRUViBancoUniprime::LerRetorno240(const TLinhasRetorno& retorno) {
  // Whatever a file holds, the titles created after it take the layout's own-number size.
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  TRUViBoleto& boleto = Boleto();
  TRUViCedente& cedente = Cedente();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 1, 3, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  const std::string documento = Documento(Texto(header, 19, 32));
  if (!boleto.LeCedenteRetorno && documento != Documento(cedente.CNPJCPF()))
    throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = Inteiro(header, 18, 18) == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = TextoTrim(header, 73, 102);
    DocumentoCedenteRetorno(documento);
    cedente.Convenio = TextoTrim(header, 33, 52);
  }
  LerDetalhes240(*this, retorno,
                 {.InicioNossoNumero = 38, .FimNossoNumero = 48, .OutrosSegmentosComoU = true,
                  .DocumentoDoNossoNumero = false});
}

}  // namespace boleto
