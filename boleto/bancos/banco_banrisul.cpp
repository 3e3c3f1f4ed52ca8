#include "boleto/bancos/banco_banrisul.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences ("Banrisul - Cobrança CNAB 240" note C044, "CNAB 400" positions
// 109-110). The descriptions are the layout's own, for the common codes too.
constexpr TOcorrenciaBanco kOcorrencias240[] = {
    SoDescricao(2, "02–Entrada Confirmada"),
    SoDescricao(3, "03–Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteira, "04–Reembolso e Transf. ou Transf. de Carteira"),
    Ocorrencia(5, toRetornoReembolsoDevolucaoDescontoVendor, "05–Reembolso e Devolucao Desconto e Vendor"),
    SoDescricao(6, "06–Liquidação"),
    SoLeitura(7, toRetornoLiquidadoParcialmente),
    Ocorrencia(9, toRetornoBaixado, "09–Baixa"),
    Ocorrencia(11, toRetornoTituloEmSer, "11–Títulos em Carteira (em ser)"),
    SoDescricao(12, "12–Confirmação Recebimento Instrução de Abatimento"),
    SoDescricao(13, "13–Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    SoDescricao(14, "14–Confirmação Recebimento Instrução Alteração de Vencimento"),
    Ocorrencia(15, toRetornoProtestoImediatoFalencia, "15–Confirmação de Protesto Imediato por Falencia"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17–Liquidação Após Baixa ou Liquidação Título Não Registrado"),
    SoDescricao(19, "19–Confirmação Recebimento Instrução de Protesto"),
    SoDescricao(20, "20–Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    SoDescricao(23, "23–Remessa a Cartório"),
    Ocorrencia(24, toRetornoReservado, "24–Reservado"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25–Protestado e Baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26–Instrução Rejeitada"),
    Ocorrencia(27, toRetornoDadosAlterados, "27–Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28–Débito de Tarifas/Custo"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30–Alteração de Dados Rejeitada"),
    SoDescricao(999, "AB – Cobrança a Creditar (em trânsito)*"),
};

constexpr TOcorrenciaBanco kOcorrencias400[] = {
    SoDescricao(2, "02–Confirmação de entrada"),
    SoDescricao(3, "03–Entrada Rejeitada"),
    Ocorrencia(4, toRetornoBaixaLiquidadoEdital, "04-Baixa de Título Liquidado por Edital"),
    SoDescricao(6, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoParcialmente, "07-Liquidação Parcial"),
    Ocorrencia(8, toRetornoLiquidadoSaldoRestante, "08-Baixa por Pagamento, Liquidação pelo Saldo"),
    SoDescricao(9, "09-Devolução Automática"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado Conforme Instruções"),
    SoDescricao(11, "11-Arquivo Levantamento"),
    SoDescricao(12, "12-Concessão de Abatimento"),
    SoDescricao(13, "13-Cancelamento de Abatimento"),
    SoDescricao(14, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Pagamento em Cartório"),
    Ocorrencia(16, toRetornoDadosAlterados, "16-Alteração de Dados"),
    Ocorrencia(18, toRetornoAlteracaoInstrucao, "18-Alteração de Instruções"),
    SoDescricao(19, "19-Confirmação de Instrução Protesto"),
    SoDescricao(20, "20-Confirmação de Instrução para Sustar Protesto"),
    Ocorrencia(21, toRetornoAguardandoAutorizacaoProtestoEdital, "21-Aguardando Autorização para Protesto por Edital"),
    Ocorrencia(22, toRetornoProtestoSustado, "22-Protesto Sustado por Alteração de Vencimento e Prazo de Cartório"),
    SoDescricao(23, "23-Confirmação da Entrada em Cartório"),
    Ocorrencia(25, toRetornoBaixadoPorDevolucao, "25-Devolução, Liquidado Anteriormente"),
    Ocorrencia(26, toRetornoDevolvidoPeloCartorio, "26-Devolvido pelo Cartório - Erro de Informação"),
    Ocorrencia(30, toRetornoCobrancaCreditar, "30-Cobrança a Creditar"),
    Ocorrencia(31, toRetornoTransitoPagoCartorio, "31-Título em Trânsito pago em Cartório"),
    Ocorrencia(32, toRetornoReembolsoTransferenciaDescontoVendor, "32-Reembolso e Transferência Desconto e Vendor ou Carteira em Garantia"),
    Ocorrencia(33, toRetornoReembolsoDevolucaoDescontoVendor, "33-Reembolso e Devolução Desconto e Vendor"),
    Ocorrencia(34, toRetornoReembolsoNaoEfetuado, "34-Reembolso não Efetuado por Falta de Saldo"),
    Ocorrencia(40, toRetornoBaixaPorProtesto, "40-Baixa de Títulos Protestados"),
    Ocorrencia(41, toRetornoDespesasProtesto, "41-Despesas de Aponte"),
    Ocorrencia(42, toRetornoRecebimentoInstrucaoAlterarDados, "42-Alteração de Título"),
    Ocorrencia(43, toRetornoRelacaoDeTitulos, "43-Relação de Títulos"),
    Ocorrencia(44, toRetornoDebitoMensalTarifasManutencaoTitulosVencidos, "44-Manutenção Mensal"),
    Ocorrencia(45, toRetornoSustacaoEnvioCartorio, "45-Sustação de Cartório e Envio de Título a Cartório"),
    Ocorrencia(46, toRetornoDebitoTarifas, "46-Fornecimento de Formulário Pré-Impresso"),
    Ocorrencia(47, toRetornoPagadorDDA, "47-Confirmação de Entrada-Pagador DDA"),
    Ocorrencia(68, toRetornoAcertoDadosRateioCredito, "68-Acerto dos Dados do Rateio de Crédito"),
    Ocorrencia(69, toRetornoCancelamentoDadosRateio, "69-Cancelamento dos Dados do Rateio"),
};

constexpr TOcorrenciaBanco kOcorrenciasComuns[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado),
    Ocorrencia(3, toRetornoRegistroRecusado),
    Ocorrencia(6, toRetornoLiquidado),
    Ocorrencia(12, toRetornoAbatimentoConcedido),
    Ocorrencia(13, toRetornoAbatimentoCancelado),
    Ocorrencia(14, toRetornoVencimentoAlterado),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar),
    Ocorrencia(20, toRetornoInstrucaoCancelada),
    Ocorrencia(23, toRetornoEntradaEmCartorio),
    // The CNAB 240 reader passes 999 for the occurrence "AB".
    Ocorrencia(999, toRetornoEmTransito),
};

constexpr TTabelaOcorrencias kOcorrencias{
    .Cnab240 = kOcorrencias240,
    .Cnab400 = kOcorrencias400,
    .Comum = kOcorrenciasComuns,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
    .DescricaoNaoListada400 = "Outras ocorrências",
};

// Movement codes read back; they are written with the FEBRABAN codes.
constexpr TOcorrenciaBanco kMovimentos[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaSustarProtesto),
    Ocorrencia(16, toRemessaAlterarNumeroDiasProtesto),
};

constexpr TTabelaOcorrencias kMovimentosLidos{
    .Comum = kMovimentos,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
    .Nome = "Banrisul",
    .Numero = 41,
    .Digito = 8,
    .TamanhoMaximoNossoNum = 8,
    .TamanhoAgencia = 4,
    .TamanhoConta = 12,
    .TamanhoCarteira = 1,
    .LayoutVersaoArquivo = 40,
    .LayoutVersaoLote = 20,
    .CodigosMoraAceitos = "0123",
    .OrientacoesBanco = "SAC BANRISUL - 0800 646 1515\r\nOUVIDORIA BANRISUL - 0800 644 2200",
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosLidos,
};

// Motives of refused entries, instructions and changes (note C047 of the CNAB 240 manual).
constexpr TMotivo kRejeicao[] = {
    {1, "01-Código do Banco inválido"},
    {2, "02-Agencia/Conta/Numero de controle - Invalido cobranca partilhada"},
    {4, "04-Código do movimento nao permitido para a carteira"},
    {5, "05-Código do movimento inválido"},
    {8, "08-Nosso Número inválido"},
    {9, "09-Nosso Número duplicado"},
    {10, "10-Carteira inválida"},
    {15, "15-Características da cobrança incompatíveis - Analisar motivos(*)"},
    {16, "16-Data de vencimento inválida - Analisar motivos(*)"},
    {17, "17-Data de vencimento anterior a data de emissão"},
    {18, "18-Vencimento fora do prazo de operação"},
    {20, "20-Valor do título inválido (não numérico)"},
    {21, "21-Espécie de título inválida (arquivo de registro)"},
    {23, "23-Aceite inválido - verifica conteúdo válido"},
    {24, "24-Data de emissão inválida - verifica se a data é numérica e se está no formato válido"},
    {25, "25-Data de emissão posterior à data de processamento"},
    {26, "26-Código de juros de mora inválido"},
    {27, "27-Valor/Taxa de juros de mora inválido"},
    {28, "28-Código de desconto inválido"},
    {29, "29-Valor do desconto maior ou igual ao valor do título"},
    {30, "30-Desconto a conceder não confere - Analisar motivos(*)"},
    {32, "32-Valor de IOF inválido - Analisar motivos(*)"},
    {33, "33-Valor do abatimento inválido - Analisar motivos(*)"},
    {34, "34-Valor do abatimento maior ou igual ao valor do título"},
    {37, "37-Código para protesto inválido - rejeita o título se o campo for diferente de branco,0,1 ou 3"},
    {38, "38-Prazo para protesto inválido - se o código for 1 verifica se o campo é numérico"},
    {39, "39-Pedido de protesto não permitido para o título - não permite protesto para as carteiras R,S,N e X"},
    {40, "40-Título com ordem de protesto emitida (para retorno de alteração)"},
    {41, "41-Pedido de cancelamento/sustação de protesto inválido"},
    {42, "42-Código para baixa/devolução ou instrução inválido - verifica se o código é branco,0,1 ou 2"},
    {43, "43-Prazo para baixa/devolução inválido - se o código é 1 verifica se o campo prazo é numérico"},
    {44, "44-Código da moeda inválido"},
    {45, "45-Nome do Pagador inválido ou alteração do Pagador não permitida"},
    {46, "46-Tipo/número de inscrição do Pagador inválido"},
    {47, "47-Endereço não informado ou alteração de endereço não permitida"},
    {48, "48-CEP inválido ou alteração de CEP não permitida"},
    {49, "49-CEP sem praça de cobrança ou alteração de cidade não permitida"},
    {50, "50-CEP referente a um Banco correspondente"},
    {52, "52-UF inválida ou alteração de UF não permitida"},
    {53, "53-Tipo/número de inscrição do Sacador/Avalista inválido"},
    {54, "54-Sacador/Avalista não informado - para a espécie AD o nome do Sacador é obrigatório"},
    {57, "57-Código da multa inválido"},
    {58, "58-Data da multa inválida"},
    {59, "59-Valor/Percentual da multa inválido"},
    {60, "60-Movimento para título não cadastrado - alteração ou devolução"},
    {62, "62-Tipo de impressão inválido - Segmento 3S - Analisar motivos(*)"},
    {63, "63-Entrada de título já cadastrado"},
    {79, "79-Data de juros de mora inválido - valida data ou prazo na instrução de juros"},
    {80, "80-Data do documento inválida - valida data ou prazo da instrução de desconto"},
    {81, "81-CEP inválido do Sacador"},
    {83, "83-Tipo/número de inscrição do Sacador inválido"},
    {84, "84-Sacador não informado"},
    {86, "86-Seu número inválido (para retorno de alteração)"},
};

constexpr TMotivo kBaixa[] = {
    {9, "Comandado Banco"},
    {10, "Comandado cliente Arquivo"},
    {11, "Comandado cliente On-Line"},
    {12, "Decurso prazo - cliente"},
};

constexpr TMotivo kTarifas[] = {
    {1, "Tarifa de extrato de posição"},
    {2, "Tarifa de manutenção de título vencido"},
    {3, "Tarifa de sustação e envio para cartório"},
    {4, "Tarifa de protesto"},
    {5, "Tarifa de outras instruções"},
    {6, "Tarifa de outras ocorrências(Registro/Liquidação)"},
    {7, "Tarifa de envio de duplicata ao sacado"},
    {8, "Custas de protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas do cartório distribuidor"},
    {11, "Reservado"},
};

constexpr TMotivo kLiquidacao[] = {
    {1, "Por saldo - Reservado"},
    {2, "Por conta (parcial)"},
    {3, "No próprio banco"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por meio Eletrônico"},
    {7, "Reservado"},
    {8, "Em Cartório"},
};

constexpr TMotivo kTitulosEmSer[] = {
    {70, "Título não selecionado por erro no CNPJ/CPF ou endereço"},
    {76, "Banco aguarda cópia autenticada do documento"},
    {77, "Título selecionado falta seu número"},
    {78, "Título rejeitado pelo cartório por estar irregular"},
    {79, "Título não selecionado - praça não atendida"},
    {80, "Cartório aguarda autorização para protestar por edital"},
    {90, "Protesto sustado por solicitação do cedente"},
    {91, "Protesto sustado por alteração no vencimento"},
    {92, "Aponte cobrado de título sustado"},
    {93, "Protesto sustado por alteração no prazo do protesto"},
    {95, "Entidade Pública"},
    {97, "Título em cartório"},
};

}  // namespace

TRUViBanrisul::TRUViBanrisul(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

// Module 10, weights 2 and 1 from the rightmost digit.
int TRUViBanrisul::CalcularPrimeiroDigitoASBACE(const std::string& digitos) {
  fpModulo.FormulaDigito = brasil::frModulo10;
  fpModulo.MultiplicadorInicial = 2;
  fpModulo.MultiplicadorFinal = 1;
  fpModulo.MultiplicadorAtual = 0;
  fpModulo.Documento = digitos;
  fpModulo.Calcular();
  return fpModulo.DigitoFinal();
}

// Module 11 with weights 2 to 7 over the digits and the first digit; a remainder of 1 makes
// the first digit one higher (9 turns to 0) and the sum is taken again.
int TRUViBanrisul::CalcularSegundoDigitoASBACE(const std::string& digitos, int& primeiroDigito) {
  for (;;) {
    fpModulo.FormulaDigito = brasil::frModulo11;
    fpModulo.MultiplicadorInicial = 2;
    fpModulo.MultiplicadorFinal = 7;
    fpModulo.MultiplicadorAtual = 0;
    fpModulo.Documento = digitos + std::to_string(primeiroDigito);
    fpModulo.Calcular();
    const int resto = fpModulo.ModuloFinal();
    if (resto != 1) return resto == 0 ? 0 : 11 - resto;
    primeiroDigito = (primeiroDigito + 1) % 10;
  }
}

std::string TRUViBanrisul::CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito) {
  int primeiro = CalcularPrimeiroDigitoASBACE(chaveASBACESemDigito);
  const int segundo = CalcularSegundoDigitoASBACE(chaveASBACESemDigito, primeiro);
  return std::to_string(primeiro) + std::to_string(segundo);
}

std::string TRUViBanrisul::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  const std::string nossoNumero = ZerosEsquerda(titulo.NossoNumero(), 8);
  return nossoNumero + "." + CalculaDigitosChaveASBACE(nossoNumero);
}

std::string TRUViBanrisul::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& cedente = Cedente();
  if (fpLayoutVersaoArquivo >= 103)
    return cedente.CodigoCedente.size() == 13 ? cedente.CodigoCedente
                                              : cedente.Agencia() + cedente.CodigoCedente;
  std::string campo = rtl::Copy(cedente.Agencia(), 1, 4);
  if (!cedente.AgenciaDigito.empty()) campo += "-" + cedente.AgenciaDigito;
  return campo + "/" + rtl::Copy(cedente.CodigoCedente, 1, 7) + "-" +
         rtl::Copy(cedente.CodigoCedente, 8, 2);
}

// Barcode positions 20-44: product ("1" the bank prints, "2" the client), "1", agency (4),
// issuer code (7), own number (8), "40", and the two ASBACE digits of those 23.
std::string TRUViBanrisul::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& cedente = Cedente();
  const std::string produto = cedente.ResponEmissao == tbCliEmite ? "2" : "1";
  const std::string codigo = fpLayoutVersaoArquivo >= 103 && cedente.CodigoCedente.size() == 13
                                 ? cedente.CodigoCedente.substr(4)
                                 : cedente.CodigoCedente;
  const std::string chave = produto + "1" + ZerosEsquerda(rtl::Copy(rtl::Trim(cedente.Agencia()), 1, 4), 4) +
                            ZerosEsquerda(rtl::OnlyNumber(codigo), 7) +
                            ZerosEsquerda(titulo.NossoNumero(), 8) + "40";
  return chave + CalculaDigitosChaveASBACE(chave);
}

std::string TRUViBanrisul::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                        const std::string& codMotivo) {
  const int motivo = InteiroDef(codMotivo, 0);
  const TMotivo* m = nullptr;
  switch (tipo) {
    case toRetornoAlteracaoDadosRejeitados:
    case toRetornoInstrucaoRejeitada:
    case toRetornoRegistroRecusado:
      m = ProcurarMotivo(kRejeicao, motivo);
      break;
    case toRetornoBaixado:
      if (codMotivo == "AA") return "Baixa por pagamento";
      m = ProcurarMotivo(kBaixa, motivo);
      break;
    case toRetornoDebitoTarifas:
      if (codMotivo == "AA") return "Tarifa de formulário Pré-Impresso";
      m = ProcurarMotivo(kTarifas, motivo);
      break;
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
      m = ProcurarMotivo(kLiquidacao, motivo);
      break;
    case toRetornoRegistroConfirmado:
      if (codMotivo == "A4") return "Sacado DDA";
      break;
    case toRetornoTituloEmSer:
      m = ProcurarMotivo(kTitulosEmSer, motivo);
      break;
    default:
      break;
  }
  return m ? std::string(m->Texto) : MotivoNaoListado(motivo, 2);
}

}  // namespace boleto
