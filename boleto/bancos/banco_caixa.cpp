#include "boleto/bancos/banco_caixa.h"

#include <algorithm>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Occurrence codes of the return, "Leiaute de arquivo eletrônico padrão CNAB 240" (SIGCB),
// note C044, and of the CNAB 400 return, "Leiaute CNAB 400" (SIGCB), detail positions
// 109-110.
constexpr TOcorrenciaBanco kOcorrencias240Caixa[] = {
    Ocorrencia(1, toRetornoSolicitacaoImpressaoTituloConfirmada, "01-Solicitação de Impressão de Títulos Confirmada"),
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferência de Carteira/Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa"),
    Ocorrencia(12, toRetornoRecebimentoInstrucaoConcederAbatimento, "12-Confirmação Recebimento Instrução de Abatimento"),
    Ocorrencia(13, toRetornoRecebimentoInstrucaoCancelarAbatimento, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    Ocorrencia(14, toRetornoRecebimentoInstrucaoAlterarVencimento, "14-Confirmação Recebimento Instrução Alteração de Vencimento"),
    SoLeitura(17, toRetornoLiquidadoAposBaixaOuNaoRegistro),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24-Retirada de Cartório"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado (Baixa por ter sido protestado)"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27-Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Dados Rejeitada"),
    Ocorrencia(35, toRetornoConfirmacaoInclusaoBancoSacado, "35-Confirmação de Inclusão Banco de Sacado"),
    Ocorrencia(36, toRetornoConfirmacaoAlteracaoBancoSacado, "36-Confirmação de Alteração Banco de Sacado"),
    Ocorrencia(37, toRetornoConfirmacaoExclusaoBancoSacado, "37-Confirmação de Exclusão Banco de Sacado"),
    Ocorrencia(38, toRetornoEmissaoBloquetoBancoSacado, "38-Emissão de Bloquetos de Banco de Sacado"),
    Ocorrencia(39, toRetornoManutencaoSacadoRejeitada, "39-Manutenção de Sacado Rejeitada"),
    Ocorrencia(40, toRetornoEntradaTituloBancoSacadoRejeitada, "40-Entrada de Título via Banco de Sacado Rejeitada"),
    Ocorrencia(41, toRetornoManutencaoBancoSacadoRejeitada, "41-Manutenção de Banco de Sacado Rejeitada"),
    Ocorrencia(44, toRetornoBaixaOuLiquidacaoEstornada, "44-Estorno de Baixa / Liquidação"),
    Ocorrencia(45, toRetornoRecebimentoInstrucaoAlterarDados, "45-Alteração de Dados"),
    Ocorrencia(46, toRetornoLiquidadoOnLine, "46-Liquidação On-line"),
    Ocorrencia(47, toRetornoEstornoLiquidacaoOnLine, "47-Estorno de Liquidação On-line"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"),
    Ocorrencia(61, toRetornoConfirmacaoAlteracaoValorNominal, "61-Confirmação de Alteração do Valor Nominal do Título"),
    Ocorrencia(62, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"),
};

constexpr TOcorrenciaBanco kOcorrencias400Caixa[] = {
    Ocorrencia(1, toRetornoRegistroConfirmado, "01-Entrada Confirmada"),
    Ocorrencia(2, toRetornoBaixaManualConfirmada, "02-Baixa Manual Confirmada"),
    Ocorrencia(3, toRetornoAbatimentoConcedido, "03-Abatimento Concedido"),
    Ocorrencia(4, toRetornoAbatimentoCancelado, "04-Abatimento Cancelado"),
    Ocorrencia(5, toRetornoVencimentoAlterado, "05-Vencimento Alterado"),
    Ocorrencia(6, toRetornoAlteracaoUsoCedente, "06-Uso da Empresa Alterado"),
    Ocorrencia(7, toRetornoPrazoProtestoAlterado, "07-Prazo de Protesto Alterado"),
    Ocorrencia(8, toRetornoPrazoDevolucaoAlterado, "08-Prazo de Devolução Alterado"),
    Ocorrencia(9, toRetornoDadosAlterados, "09-Alteração Confirmada"),
    Ocorrencia(10, toRetornoAlteracaoReemissaoBloquetoConfirmada, "10-Alteração com Reemissão de Bloqueto Confirmada"),
    Ocorrencia(11, toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada, "11-Alteração da Opção de Protesto para Devolução Confirmada"),
    Ocorrencia(12, toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada, "12-Alteração da Opção de Devolução para Protesto Confirmada"),
    Ocorrencia(20, toRetornoTituloEmSer, "20-Em Ser"),
    Ocorrencia(21, toRetornoLiquidado, "21-Liquidação"),
    Ocorrencia(22, toRetornoLiquidadoEmCartorio, "22-Liquidação em Cartório"),
    Ocorrencia(23, toRetornoBaixadoPorDevolucao, "23-Baixa por Devolução"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Baixa por Protesto"),
    Ocorrencia(26, toRetornoEncaminhadoACartorio, "26-Título Enviado para Cartório"),
    Ocorrencia(27, toRetornoProtestoSustado, "27-Sustação de Protesto"),
    Ocorrencia(28, toRetornoEstornoProtesto, "28-Estorno de Protesto"),
    Ocorrencia(29, toRetornoProtestoOuSustacaoEstornado, "29-Estorno de Sustação de Protesto"),
    Ocorrencia(30, toRetornoRecebimentoInstrucaoAlterarDados, "30-Alteração de Título"),
    Ocorrencia(31, toRetornoTarifaDeManutencaoDeTitulosVencidos, "31-Tarifa sobre Título Vencido"),
    Ocorrencia(32, toRetornoOutrasTarifasAlteracao, "32-Outras Tarifas de Alteração"),
    Ocorrencia(33, toRetornoEstornoBaixaLiquidacao, "33-Estorno de Baixa / Liquidação"),
    Ocorrencia(34, toRetornoDebitoTarifas, "34-Tarifas Diversas"),
    SoLeitura(51, toRetornoTituloDDAReconhecidoPagador),
    SoLeitura(52, toRetornoTituloDDANaoReconhecidoPagador),
    SoLeitura(53, toRetornoTituloDDARecusadoCIP),
    Ocorrencia(99, toRetornoRegistroRecusado, "99-Rejeição do Título"),
};

constexpr TTabelaOcorrencias kOcorrenciasCaixa{
    .Cnab240 = kOcorrencias240Caixa,
    .Cnab400 = kOcorrencias400Caixa,
};

// Movement codes of the remittance (CNAB 240 segment P, note C004), one form for both
// layouts.
constexpr TOcorrenciaBanco kMovimentosCaixa[] = {
    Ocorrencia(1, toRemessaRegistrar),
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaConcederDesconto),
    Ocorrencia(8, toRemessaCancelarDesconto),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    Ocorrencia(11, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(12, toRemessaAlterarJurosMora),
    Ocorrencia(13, toRemessaDispensarJuros),
    Ocorrencia(14, toRemessaAlterarMulta),
    Ocorrencia(15, toRemessaDispensarMulta),
    Ocorrencia(16, toRemessaAlterarDesconto),
    Ocorrencia(17, toRemessaNaoConcederDesconto),
    Ocorrencia(18, toRemessaAlterarValorAbatimento),
    Ocorrencia(31, toRemessaAlterarNomeEnderecoSacado),
    SoEscrita(31, toRemessaAlterarPrazoDevolucao),
    Ocorrencia(33, toRemessaAlterarDadosRateioCredito),
    Ocorrencia(34, toRemessaPedidoCancelamentoDadosRateioCredito),
    Ocorrencia(37, toRemessaAlterarDadosPagador),
    Ocorrencia(47, toRemessaAlterarValorTitulo),
    SoLeitura(48, toRemessaAlterarValorMinimo),
};

constexpr TTabelaOcorrencias kMovimentosRemessaCaixa{
    .Comum = kMovimentosCaixa,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosCaixa{
    .Nome = "Caixa Economica Federal",
    .Numero = 104,
    .TamanhoMaximoNossoNum = 15,
    .TamanhoAgencia = 5,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 50,
    .LayoutVersaoLote = 30,
    .CodigosMoraAceitos = "123",
    .OrientacoesBanco =
        "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)\r\n"
        "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492\r\n"
        "Ouvidoria: 0800 725 7474 - caixa.gov.br",
    .Ocorrencias = &kOcorrenciasCaixa,
    .MovimentosLidos = &kMovimentosRemessaCaixa,
    .MovimentosEscritos = &kMovimentosRemessaCaixa,
};

// Rejection motives of the CNAB 240 return where Caixa's manual differs from the FEBRABAN
// table (every other code 1 to 99 is the FEBRABAN text).
constexpr TMotivo kRejeicao240Caixa[] = {
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n"
         "\"Agência Cedente não cadastrada ou desativada\""},
    {64, "64-Entrada Inválida para Cobrança Caucionada"},
    {65, "65-CEP do Sacado não encontrado"},
    {66, "66-Agência Cobradora não encontrada"},
    {67, "67-Agência Cedente não encontrada"},
    {68, "68-Movimentação inválida para o título"},
    {69, "69-Alteração de dados inválida"},
    {70, "70-Apelido do cliente não cadastrado"},
    {71, "71-Erro na composição do arquivo"},
    {72, "72-Lote de serviço inválido"},
    {73, "73-Código do Cedente inválido"},
    {74, "74-Cedente não pertencente a Cobrança Eletrônica"},
    {75, "75-Nome da Empresa inválido"},
    {76, "76-Nome do Banco inválido"},
    {77, "77-Código da Remessa inválido"},
    {78, "78-Data/Hora de geração do arquivo inválida"},
    {79, "79-Número Sequencial do arquivo inválido"},
    {80, "80-Versão do Layout do arquivo inválida"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {83, "83-Tipo/Número de Inscrição da Empresa inválido"},
    {84, "84-Tipo de Operação inválido"},
    {85, "85-Tipo de Serviço inválido"},
    {86, "86-Forma de Lançamento inválida"},
    {87, "87-Número da Remessa inválido"},
    {88, "88-Número da Remessa menor ou igual ao da remessa anterior"},
    {89, "89-Lote de serviço divergente"},
    {90, "90-Número sequencial do registro inválido"},
    {91, "91-Erro na sequência de segmentos do registro detalhe"},
    {92, "92-Código de movimento divergente entre os segmentos do grupo"},
    {93, "93-Quantidade de registros no lote inválida"},
    {94, "94-Quantidade de registros no lote divergente"},
    {95, "95-Quantidade de lotes no arquivo inválida"},
    {96, "96-Quantidade de lotes no arquivo divergente"},
    {97, "97-Quantidade de registros no arquivo inválida"},
    {98, "98-Quantidade de registros no arquivo divergente"},
    {99, "99-Código de DDD inválido"},
};

constexpr TMotivo kCanais240[] = {
    {2, "02-Casa Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};

constexpr TMotivo kTarifas240[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};

constexpr TMotivo kCanais400[] = {
    {2, "02-Unidade Lotérica"},
    {3, "03-Agências CAIXA"},
    {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"},
    {7, "07-Correspondente CAIXAqui"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"},
};

constexpr TMotivo kRejeicao400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da empresa na CAIXA"},
    {3, "Código da agência inválido"},
    {4, "Tipo de inscrição da empresa inválido"},
    {5, "Número de inscrição da empresa inválido"},
    {6, "Código de ocorrência inválido"},
    {7, "Espécie de título inválida"},
    {8, "Data de emissão inválida"},
    {9, "Data de vencimento inválida"},
    {10, "Data de vencimento anterior à data de emissão"},
    {11, "Valor do título inválido"},
    {12, "Valor de juros de mora inválido"},
    {13, "Data de desconto inválida"},
    {14, "Valor do desconto inválido"},
    {15, "Valor do IOF inválido"},
    {16, "Valor do abatimento inválido"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Nome do sacado não informado"},
    {19, "Tipo de inscrição do sacado inválido"},
    {20, "Número de inscrição do sacado inválido"},
    {21, "Endereço do sacado não informado"},
    {22, "CEP do sacado inválido"},
    {23, "Unidade da federação do sacado inválida"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Código da carteira inválido"},
    {27, "Aceite inválido"},
    {28, "Código de juros de mora inválido"},
    {29, "Data de juros de mora inválida"},
    {30, "Código de multa inválido"},
    {31, "Data de multa inválida"},
    {32, "Valor da multa inválido"},
    {33, "Prazo para protesto inválido"},
    {34, "Prazo para devolução inválido"},
    {35, "Código da moeda inválido"},
    {36, "Título já cadastrado"},
    {37, "Título não cadastrado"},
    {38, "Título já liquidado"},
    {39, "Título já baixado"},
    {40, "Título em cartório"},
    {41, "Alteração de vencimento não permitida"},
    {42, "Concessão de abatimento não permitida"},
    {43, "Cancelamento de abatimento não permitido"},
    {44, "Instrução não permitida para a carteira"},
    {45, "Número sequencial do registro inválido"},
    {46, "Tipo de registro inválido"},
    {47, "Data de gravação do arquivo inválida"},
    {48, "Número da remessa inválido"},
    {49, "Número da remessa menor ou igual ao da remessa anterior"},
    {50, "Literal REMESSA inválida"},
    {51, "Código do serviço inválido"},
    {52, "Literal COBRANCA inválida"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Quantidade de registros do arquivo divergente"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Nome do sacador/avalista inválido"},
    {61, "Tipo de inscrição do sacador/avalista inválido"},
    {62, "Número de inscrição do sacador/avalista inválido"},
    {63, "Mensagem do bloqueto inválida"},
    {64, "Código de emissão do bloqueto inválido"},
    {65, "Código de postagem do bloqueto inválido"},
    {66, "Endereço de e-mail do sacado inválido"},
    {67, "Número do celular do sacado inválido"},
    {68, "Envio de SMS não contratado"},
    {69, "Envio de e-mail não contratado"},
    {70, "Código de envio de SMS inválido"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

constexpr TMotivo kTarifaTituloVencido400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

constexpr TMotivo kCanaisLiquidacao[] = {
    {2, "Casa Lotérica"},
    {3, "Agências CAIXA"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Internet Banking"},
    {7, "Correspondente Bancário"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente via Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
};

std::string TextoCaixa(const TMotivo* m) { return m ? std::string(m->Texto) : std::string(); }

}  // namespace

TRUViCaixaEconomica::TRUViCaixaEconomica(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCaixa) {}

std::string TRUViCaixaEconomica::GetLocalPagamento() {
  return "Preferencialmente nas Casas Lotéricas até o valor limite";
}

std::string TRUViCaixaEconomica::DefineAceiteSN(TRUViTitulo& titulo) {
  return titulo.Aceite == atSim ? "A" : "N";
}

// Weights 9, 8, ... 2 from the rightmost digit, again from 9; the remainder modulo 11 is
// the digit, 10 giving 0.
std::string TRUViCaixaEconomica::DigitoCaixa(const std::string& digitos) {
  fpModulo.FormulaDigito = brasil::frModulo11;
  fpModulo.MultiplicadorInicial = 9;
  fpModulo.MultiplicadorFinal = 2;
  fpModulo.MultiplicadorAtual = 0;
  fpModulo.Documento = digitos;
  fpModulo.Calcular();
  const int resto = fpModulo.ModuloFinal();
  return std::to_string(resto == 10 ? 0 : resto);
}

int TRUViCaixaEconomica::CarteiraToCodigoModalidade(const std::string& carteira,
                                                    const TRUViTitulo& titulo) const {
  int registro;
  if (carteira == "RG")
    registro = 1;
  else if (carteira == "SR")
    registro = 2;
  else
    throw rtl::Exception("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
  return registro * 10 + (titulo.CarteiraEnvio == tceCedente ? 4 : 1);
}

std::string TRUViCaixaEconomica::CodigoModalidadeToCarteira(int codigo) {
  if (codigo == 11 || codigo == 14) return "RG";
  if (codigo == 21 || codigo == 24) return "SR";
  throw rtl::Exception("Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
}

std::string TRUViCaixaEconomica::MontarModalidade(TRUViTitulo& titulo) {
  return std::to_string(CarteiraToCodigoModalidade(titulo.Carteira(), titulo));
}

std::string TRUViCaixaEconomica::MontarNossoNumeroCompleto(TRUViTitulo& titulo) {
  return MontarModalidade(titulo) + ZerosEsquerda(rtl::OnlyNumber(titulo.NossoNumero()), 15);
}

std::string TRUViCaixaEconomica::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoCaixa(MontarNossoNumeroCompleto(titulo));
}

std::string TRUViCaixaEconomica::DefineCodigoCedente() {
  const bool seteDigitos =
      (fpLayoutVersaoArquivo == 107 && fpLayoutVersaoLote == 67) || fpLayoutVersaoArquivo == 7;
  return ZerosEsquerda(Cedente().CodigoCedente, seteDigitos ? 7 : 6);
}

std::string TRUViCaixaEconomica::CalcularDVCedente(TRUViTitulo&) {
  return DigitoCaixa(DefineCodigoCedente());
}

// Free field, "Leiaute SIGCB", barcode positions 20-44: issuer (7), own number 3-5,
// 1, 6-8, 2, 9-17 of the composed own number, check digit of the 24 before it.
std::string TRUViCaixaEconomica::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string cedente = DefineCodigoCedente();
  std::string campo = cedente.size() == 7 ? cedente : cedente + CalcularDVCedente(titulo);
  const std::string n = MontarNossoNumeroCompleto(titulo);
  campo += n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) + n.substr(8, 9);
  return campo + DigitoCaixa(campo);
}

std::string TRUViCaixaEconomica::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return MontarNossoNumeroCompleto(titulo) + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViCaixaEconomica::MontarCampoCodigoCedente(TRUViTitulo& titulo) {
  return rtl::RightStr(Cedente().Agencia(), 4) + "/" + Cedente().CodigoCedente + "-" +
         CalcularDVCedente(titulo);
}

std::string TRUViCaixaEconomica::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                              int codMotivo) {
  if (LayoutRemessa() == c240) {
    const TMotivo* m = nullptr;
    switch (tipo) {
      case toRetornoAlteracaoOutrosDadosRejeitada:
      case toRetornoInstrucaoRejeitada:
      case toRetornoRegistroConfirmado:
      case toRetornoRegistroRecusado:
        m = ProcurarMotivo(kRejeicao240Caixa, codMotivo);
        if (!m && (m = ProcurarMotivo(kMotivosRejeicaoFebraban, codMotivo)))
          return rtl::IntToStrZero(codMotivo, 2) + "-" + std::string(m->Texto);
        break;
      case toRetornoBaixado:
      case toRetornoLiquidado:
        m = ProcurarMotivo(kCanais240, codMotivo);
        break;
      case toRetornoDebitoTarifas:
        m = ProcurarMotivo(kTarifas240, codMotivo);
        break;
      default:
        return "";
    }
    return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 2);
  }
  switch (tipo) {
    case toRetornoBaixado:
    case toRetornoLiquidado: {
      const TMotivo* m = ProcurarMotivo(kCanais400, codMotivo);
      return m ? std::string(m->Texto) : MotivoNaoListado(codMotivo, 2);
    }
    case toRetornoRegistroRecusado:
      return TextoCaixa(ProcurarMotivo(kRejeicao400, codMotivo));
    case toRetornoTarifaDeManutencaoDeTitulosVencidos:
      return TextoCaixa(ProcurarMotivo(kTarifaTituloVencido400, codMotivo));
    default:
      return "";
  }
}

std::string TRUViCaixaEconomica::CodigoLiquidacao_Descricao(int codigo) {
  return TextoCaixa(ProcurarMotivo(kCanaisLiquidacao, codigo));
}

}  // namespace boleto

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — "Caixa — Leiaute de arquivo eletrônico padrão CNAB 240, cobrança
// bancária (SIGCB)", layout 050.
constexpr TCampoCnab kHeaderArquivo240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, '9', "Uso exclusivo CAIXA"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, '9', "Dígito verificador da agência"},
    {59, 65, '9', "Código do beneficiário"},
    {66, 71, '9', "Uso exclusivo CAIXA"},
    {72, 72, '9', "Uso exclusivo CAIXA"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do leiaute do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 191, 'X', "Para uso reservado do banco"},
    {192, 211, 'X', "Para uso reservado da empresa"},
    {212, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch header, CNAB 240 — same manual.
constexpr TCampoCnab kHeaderLote240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, '9', "Uso exclusivo FEBRABAN/CNAB"},
    {14, 16, '9', "Número da versão do leiaute do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 40, '9', "Código do beneficiário"},
    {41, 53, '9', "Uso exclusivo CAIXA"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, '9', "Dígito verificador da agência"},
    {60, 65, '9', "Código do convênio no banco"},
    {66, 72, '9', "Código do modelo personalizado"},
    {73, 73, '9', "Uso exclusivo CAIXA"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Mensagens 1 e 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment P, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoP240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, '9', "Dígito verificador da agência"},
    {24, 30, '9', "Código do beneficiário"},
    {31, 40, '9', "Uso exclusivo CAIXA"},
    {41, 42, '9', "Modalidade da carteira"},
    {43, 57, '9', "Identificação do título no banco (nosso número)"},
    {58, 58, '9', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, '9', "Tipo de documento"},
    {61, 62, '9', "Identificação da emissão do bloqueto"},
    {63, 73, 'X', "Número do documento de cobrança"},
    {74, 77, 'X', "Uso exclusivo CAIXA"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, '9', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Uso exclusivo CAIXA"},
    {240, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment Q, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoQ240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 136, '9', "CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, 'X', "Código do banco correspondente na compensação"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};

// Segment R, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoR240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 41, '9', "Data e valor do desconto 2"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 65, '9', "Data e valor do desconto 3"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 99, 'X', "Informação ao pagador"},
    {100, 179, 'X', "Mensagens 3 e 4"},
    {180, 229, 'X', "E-mail do pagador para envio de informações"},
    {230, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment S, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoS240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de impressão"},
    {19, 218, 'X', "Mensagens 5 a 9"},
    {219, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerLote240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros no lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"},
    {30, 46, '9', "Valor total dos títulos em carteiras simples"},
    {47, 52, '9', "Quantidade de títulos em cobrança caucionada"},
    {53, 69, '9', "Valor total dos títulos em carteiras caucionadas"},
    {70, 75, '9', "Quantidade de títulos em cobrança descontada"},
    {76, 92, '9', "Valor total dos títulos em carteiras descontadas"},
    {93, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// File trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerArquivo240Caixa[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Header, CNAB 400 — "Caixa — Leiaute de arquivo CNAB 400, cobrança bancária (SIGCB)".
constexpr TCampoCnab kHeader400Caixa[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 30, '9', "Código da agência"},
    {31, 37, 'X', "Código do beneficiário"},
    {38, 46, 'X', "Uso exclusivo CAIXA"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de geração do arquivo"},
    {101, 103, 'X', "Versão do leiaute"},
    {104, 389, 'X', "Uso exclusivo CAIXA"},
    {390, 394, '9', "Número sequencial da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same manual.
constexpr TCampoCnab kDetalhe400Caixa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 27, '9', "Identificação da empresa na CAIXA"},
    {28, 29, '9', "Identificação da emissão e da postagem do bloqueto"},
    {30, 31, '9', "Comissão de permanência"},
    {32, 56, 'X', "Identificação do título na empresa"},
    {57, 58, '9', "Modalidade da identificação do título"},
    {59, 73, '9', "Identificação do título na CAIXA (nosso número)"},
    {74, 76, 'X', "Uso exclusivo CAIXA"},
    {77, 77, 'X', "Código de juros de mora"},
    {78, 83, '9', "Data dos juros de mora"},
    {84, 84, '9', "Código do desconto"},
    {85, 106, 'X', "Uso exclusivo CAIXA"},
    {107, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento do título"},
    {127, 139, '9', "Valor nominal do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão do título"},
    {157, 158, '9', "Primeira instrução de cobrança"},
    {159, 160, '9', "Segunda instrução de cobrança"},
    {161, 173, '9', "Juros de mora por dia de atraso"},
    {174, 179, '9', "Data limite para concessão do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 326, 'X', "Bairro do pagador"},
    {327, 334, '9', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 357, '9', "Data da multa"},
    {358, 367, '9', "Valor da multa"},
    {368, 389, 'X', "Nome do sacador/avalista"},
    {390, 391, '9', "Terceira instrução de cobrança"},
    {392, 393, '9', "Número de dias para protesto ou devolução"},
    {394, 394, '9', "Código da moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message record (type 2), CNAB 400 — same manual.
constexpr TCampoCnab kMensagem400Caixa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "Número de inscrição da empresa"},
    {18, 21, '9', "Código da agência"},
    {22, 28, 'X', "Código do beneficiário"},
    {29, 56, 'X', "Uso exclusivo CAIXA"},
    {57, 58, '9', "Modalidade da identificação do título"},
    {59, 73, '9', "Identificação do título na CAIXA (nosso número)"},
    {74, 106, 'X', "Uso exclusivo CAIXA"},
    {107, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 139, 'X', "Uso exclusivo CAIXA"},
    {140, 142, '9', "Código do banco"},
    {143, 382, 'X', "Mensagens 1 a 6"},
    {383, 394, 'X', "Uso exclusivo CAIXA"},
    {395, 400, '9', "Número sequencial do registro"},
};

// E-mail record (type 3), CNAB 400 — same manual.
constexpr TCampoCnab kEmail400[] = {
    {1, 3, '9', "Identificação do registro e do tipo de informação"},
    {4, 17, '9', "Número de inscrição do pagador"},
    {18, 21, '9', "Código da agência"},
    {22, 28, '9', "Código do beneficiário"},
    {29, 53, 'X', "Uso exclusivo CAIXA"},
    {54, 103, 'X', "E-mail do pagador"},
    {104, 394, 'X', "Uso exclusivo CAIXA"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same manual.
constexpr TCampoCnab kTrailer400Caixa[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Uso exclusivo CAIXA"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosCaixa[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240Caixa},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240Caixa},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Caixa},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Caixa},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Caixa},
    {"Segmento S", 240, Marca240('3', 'S'), kSegmentoS240Caixa},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240Caixa},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240Caixa},
    {"Header", 400, Marca400('0'), kHeader400Caixa},
    {"Detalhe", 400, Marca400('1'), kDetalhe400Caixa},
    {"Mensagens", 400, Marca400('2'), kMensagem400Caixa},
    {"E-mail do pagador", 400, Marca400('3'), kEmail400},
    {"Trailer", 400, Marca400('9'), kTrailer400Caixa},
};
const TRegistroCnab& kRegHeaderArquivo240Caixa = kRegistrosCaixa[0];
const TRegistroCnab& kRegHeaderLote240Caixa = kRegistrosCaixa[1];
const TRegistroCnab& kRegP240Caixa = kRegistrosCaixa[2];
const TRegistroCnab& kRegQ240Caixa = kRegistrosCaixa[3];
const TRegistroCnab& kRegR240Caixa = kRegistrosCaixa[4];
const TRegistroCnab& kRegS240Caixa = kRegistrosCaixa[5];
const TRegistroCnab& kRegTrailerLote240Caixa = kRegistrosCaixa[6];
const TRegistroCnab& kRegTrailerArquivo240Caixa = kRegistrosCaixa[7];
const TRegistroCnab& kRegHeader400Caixa = kRegistrosCaixa[8];
const TRegistroCnab& kRegDetalhe400Caixa = kRegistrosCaixa[9];
const TRegistroCnab& kRegMensagem400Caixa = kRegistrosCaixa[10];
const TRegistroCnab& kRegEmail400 = kRegistrosCaixa[11];
const TRegistroCnab& kRegTrailer400Caixa = kRegistrosCaixa[12];

std::string TipoInscricaoCaixa(const TRUViCedente& cedente) { return cedente.TipoInscricao == pFisica ? "1" : "2"; }

// A Caixa emission code of who emits the boleto; blanks where the layout has none, so that
// the bank refuses the title instead of reading a wrong emitter.
std::string CodigoEmissao(TRUViResponEmissao r, bool cnab240) {
  switch (r) {
    case tbCliEmite: return "20";
    case tbBancoEmite: return "11";
    case tbBancoReemite: return cnab240 ? "41" : "  ";
    case tbBancoNaoReemite: return cnab240 ? "50" : "  ";
    default: return "  ";
  }
}

[[noreturn]] void NaoERetorno(const TRUViBoleto& boleto, const std::string& banco) {
  throw rtl::Exception(boleto.NomeArqRetorno + "não é um arquivo de retorno do " + banco);
}

}  // namespace

std::span<const TRegistroCnab> TRUViCaixaEconomica::RegistrosCnab() const { return kRegistrosCaixa; }

std::string TRUViCaixaEconomica::DefineEspecieDoc(TRUViTitulo& titulo) {
  if (LayoutRemessa() == c240) return TRUViBancoClass::DefineEspecieDoc(titulo);
  struct TEspecie400 {
    std::string_view sigla, codigo;
  };
  static constexpr TEspecie400 kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"DS", "03"},
                                              {"NS", "05"}, {"LC", "06"}, {"OU", "09"}};
  for (const TEspecie400& e : kEspecies)
    if (e.sigla == titulo.EspecieDoc) return std::string(e.codigo);
  return "00";
}

std::string TRUViCaixaEconomica::MontarMensagemSegmentoR(TRUViTitulo& titulo) {
  if (titulo.Mensagem.Count() == 0) return std::string(80, ' ');
  return LinhasMensagem(titulo.Mensagem, 1, 2);
}

std::string TRUViCaixaEconomica::MontarMensagemSegmentoS(TRUViTitulo& titulo) {
  if (titulo.Mensagem.Count() <= 2) return std::string(200, ' ');
  return LinhasMensagem(titulo.Mensagem, 3, std::min(7, titulo.Mensagem.Count()));
}

std::string TRUViCaixaEconomica::GerarRegistroHeader240(int numeroRemessa) {
  // A remittance that failed part-way left its counters behind: a new file starts at zero.
  fQtRegLote = 0;
  fValorTotalDocs = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string doc = Documento(c.CNPJCPF());
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string digitoAgencia = rtl::PadRight(c.AgenciaDigito, 1, '0');
  const std::string codigo = DefineCodigoCedente();
  const std::string data = DataCnab(agora, "ddmmyyyy");
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Caixa,
                        {banco, "0000", "0", "", TipoInscricaoCaixa(c), doc, "", agencia, digitoAgencia,
                         rtl::PadRight(codigo, 7, '0'), "", "0", c.NomeCedente, "CAIXA ECONOMICA FEDERAL",
                         "", "1", data, rtl::FormatDateTime("hhnnss", agora), remessa,
                         std::to_string(fpLayoutVersaoArquivo), "", "",
                         Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Caixa,
                        {banco, "0001", "1", "R", "01", "00", std::to_string(fpLayoutVersaoLote), "",
                         TipoInscricaoCaixa(c), doc, rtl::PadRight(codigo, 7, '0'), "", agencia, digitoAgencia,
                         codigo.size() == 6 ? codigo : "000000", "", "0", c.NomeCedente, "", remessa, data,
                         "", ""});
}

std::string TRUViCaixaEconomica::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  // Every refusal comes before the counters move: a title that fails leaves them as they were.
  const std::string modalidade = MontarModalidade(titulo);
  const std::string nossoNumero =
      rtl::Trim(titulo.NossoNumero()).empty() ? std::string(15, '0') : MontarNossoNumeroCompleto(titulo).substr(2, 15);
  const std::string movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
  const TRUViCedente& c = Cedente();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string digitoAgencia = rtl::PadRight(c.AgenciaDigito, 1, '0');
  const rtl::TDateTime venc = titulo.Vencimento();
  const bool juros = titulo.ValorMoraJuros > 0;
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  std::string codigoMora = titulo.CodigoMora().empty() ? (juros ? "1" : "3") : titulo.CodigoMora().substr(0, 1);
  const bool protesto = titulo.DataProtesto != 0 && titulo.DiasDeProtesto > 0;
  const bool baixa = titulo.DataBaixa != 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(venc);
  const bool devolve = titulo.DataProtesto == 0 || rtl::DateOf(titulo.DataProtesto) <= rtl::DateOf(venc) || baixa;
  int seq = fQtRegLote;

  std::string registros = MontarRegistro(
      kRegP240Caixa,
      {banco, "0001", "3", std::to_string(++seq), "P", "", movimento, agencia, digitoAgencia,
       rtl::PadRight(DefineCodigoCedente(), 7, '0'), "", modalidade, nossoNumero, "1", "1", "2",
       CodigoEmissao(c.ResponEmissao, true), titulo.NumeroDocumento, "", DataCnab(venc, "ddmmyyyy"),
       Centavos(titulo.ValorDocumento()), "", "0", DefineEspecieDoc(titulo), DefineAceiteSN(titulo),
       DataCnab(titulo.DataDocumento, "ddmmyyyy"), codigoMora,
       juros ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "", juros ? Centavos(titulo.ValorMoraJuros) : "",
       desconto ? (titulo.TipoDesconto == tdPercentualAteDataInformada ? "2" : "1") : "0",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "", desconto ? Centavos(titulo.ValorDesconto) : "",
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, protesto ? "1" : "3",
       protesto ? std::to_string(titulo.DiasDeProtesto) : "00", devolve ? "1" : "2",
       baixa ? std::to_string(DiasEntre(venc, titulo.DataBaixa)) : "000", "09", "", ""});

  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  registros += "\r\n" + MontarRegistro(kRegQ240Caixa,
                                       {banco, "0001", "3", std::to_string(++seq), "Q", "", movimento,
                                        s.Pessoa == pJuridica ? "2" : "1", Documento(s.CNPJCPF), s.NomeSacado,
                                        s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                        rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
                                        a.NomeAvalista.empty() ? "0" : a.Pessoa == pJuridica ? "2" : "1",
                                        Documento(a.CNPJCPF), a.NomeAvalista,
                                        fpLayoutVersaoArquivo == 50 ? "" : "000", ""});

  const bool multa = titulo.PercentualMulta > 0;
  registros += "\r\n" + MontarRegistro(kRegR240Caixa,
                                       {banco, "0001", "3", std::to_string(++seq), "R", "", movimento, "0", "",
                                        "0", "", multa ? (titulo.MultaValorFixo ? "1" : "2") : "0",
                                        multa ? DataCnab(titulo.DataMulta > 0 ? titulo.DataMulta : rtl::IncDay(venc, 1), "ddmmyyyy") : "",
                                        multa ? Centavos(titulo.PercentualMulta) : "", "",
                                        MontarMensagemSegmentoR(titulo), s.Email, ""});
  if (titulo.Mensagem.Count() > 0)
    registros += "\r\n" + MontarRegistro(kRegS240Caixa, {banco, "0001", "3", std::to_string(++seq), "S", "", movimento,
                                                    titulo.Verso ? "2" : "3", MontarMensagemSegmentoS(titulo), ""});
  fQtRegLote = seq;
  fValorTotalDocs += titulo.ValorDocumento();
  return registros;
}

std::string TRUViCaixaEconomica::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const int registros = fQtRegLote;
  const rtl::Currency total = fValorTotalDocs;
  fQtRegLote = 0;
  fValorTotalDocs = 0;
  return MontarRegistro(kRegTrailerLote240Caixa, {banco, "0001", "5", "", std::to_string(registros + 2),
                                             std::to_string(remessa.Count() - 1), Centavos(total), "", "",
                                             "", "", ""}) +
         "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Caixa, {banco, "9999", "9", "", "000001", std::to_string(registros + 4), ""});
}

void TRUViCaixaEconomica::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const std::string codigo = DefineCodigoCedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Caixa, {"01REMESSA01", "COBRANCA", rtl::RightStr(c.Agencia(), 4), codigo, "", c.NomeCedente, "104",
                      "C ECON FEDERAL", DataCnab(Agora(), "ddmmyy"), codigo.size() == 7 ? "007" : "", "",
                      std::to_string(numeroRemessa), "000001"})));
}

void TRUViCaixaEconomica::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const std::string modalidade = MontarModalidade(titulo);
  const int codigoModalidade = InteiroDef(modalidade, 0);
  const std::string nossoNumero =
      codigoModalidade == 11 ? std::string(15, '0') : MontarNossoNumeroCompleto(titulo).substr(2, 15);
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime venc = titulo.Vencimento();
  const bool juros = titulo.ValorMoraJuros > 0;
  const std::string dataMora = juros && titulo.DataMoraJuros > 0 ? DataCnab(titulo.DataMoraJuros, "ddmmyy") : "000000";
  const bool multa = titulo.PercentualMulta > 0;
  const std::string dataMulta = !multa ? "000000" : titulo.DataMulta > 0 ? DataCnab(titulo.DataMulta, "ddmmyy") : dataMora;

  std::string ocorrencia = "01";
  switch (titulo.OcorrenciaOriginal.Tipo) {
    case toRemessaBaixar: ocorrencia = "02"; break;
    case toRemessaConcederAbatimento: ocorrencia = "03"; break;
    case toRemessaCancelarAbatimento: ocorrencia = "04"; break;
    case toRemessaAlterarVencimento: ocorrencia = "05"; break;
    case toRemessaAlterarUsoEmpresa: ocorrencia = "06"; break;
    case toRemessaAlterarPrazoProtesto: ocorrencia = "07"; break;
    case toRemessaAlterarPrazoDevolucao: ocorrencia = "08"; break;
    case toRemessaAlterarOutrosDados: ocorrencia = "09"; break;
    case toRemessaAlterarDadosEmissaoBloqueto: ocorrencia = "10"; break;
    case toRemessaAlterarProtestoDevolucao: ocorrencia = "11"; break;
    case toRemessaAlterarDevolucaoProtesto: ocorrencia = "12"; break;
    case toRemessaAlterarValorTitulo: ocorrencia = "13"; break;
    default: break;
  }

  const bool protesto = titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(venc);
  const bool baixa = titulo.DataBaixa > 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(venc);
  const std::string dias = protesto ? std::to_string(DiasEntre(venc, titulo.DataProtesto))
                           : baixa  ? std::to_string(DiasEntre(venc, titulo.DataBaixa))
                                    : "99";
  titulo.Instrucao1 = protesto ? "01" : "02";
  titulo.Instrucao2 = "00";

  std::string codigoDesconto = "0";
  std::string dataDesconto = "000000";
  if (titulo.ValorDesconto > rtl::Currency(0)) {
    switch (titulo.TipoDesconto) {
      case tdPercentualAteDataInformada: codigoDesconto = "2"; break;
      case tdValorAntecipacaoDiaCorrido: codigoDesconto = "3"; break;
      case tdValorAntecipacaoDiaUtil: codigoDesconto = "4"; break;
      case tdPercentualSobreValorNominalDiaCorrido: codigoDesconto = "5"; break;
      case tdPercentualSobreValorNominalDiaUtil: codigoDesconto = "6"; break;
      default: codigoDesconto = "1"; break;
    }
    dataDesconto = titulo.DataDesconto > rtl::EncodeDate(2000, 1, 1) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "777777";
  }

  std::string codigoMora = titulo.CodigoMora();
  if (!juros)
    codigoMora = "5";
  else if (!codigoMora.empty())
    codigoMora = titulo.CodigoMoraJuros == cjValorDia ? "1" : titulo.CodigoMoraJuros == cjTaxaMensal ? "3" : "5";

  const std::string codigo = DefineCodigoCedente();
  const std::string agencia4 = rtl::RightStr(rtl::OnlyNumber(c.Agencia()), 4);
  const std::string empresa = codigo.size() == 7 ? "000" + codigo : ZerosEsquerda(agencia4, 4) + codigo;
  const std::string inscricao = c.TipoInscricao == pFisica ? "01" : "02";
  const std::string doc = Documento(c.CNPJCPF());
  const TRUViSacado& s = titulo.Sacado;

  std::string registros = MontarRegistro(
      kRegDetalhe400Caixa,
      {"1", inscricao, doc, empresa, CodigoEmissao(c.ResponEmissao, false), "00", titulo.SeuNumero, modalidade,
       nossoNumero, "", codigoMora, dataMora, codigoDesconto, "", "01", ocorrencia, titulo.NumeroDocumento,
       DataCnab(venc, "ddmmyy"), Centavos(titulo.ValorDocumento()), "104", "00000", DefineEspecieDoc(titulo),
       DefineAceiteSN(titulo), DataCnab(titulo.DataDocumento, "ddmmyy"), titulo.Instrucao1, titulo.Instrucao2,
       Centavos(titulo.ValorMoraJuros), dataDesconto, Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF), s.NomeSacado,
       rtl::Trim(s.Logradouro) + ", " + rtl::Trim(s.Numero) + " " + rtl::Trim(s.Complemento), s.Bairro,
       rtl::OnlyNumber(s.CEP), rtl::Trim(s.Cidade), s.UF, dataMulta,
       std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) *
                                 titulo.ValorDocumento().ToExtended())),
       s.SacadoAvalista.NomeAvalista, rtl::Trim(titulo.Instrucao3), dias, "1",
       std::to_string(remessa.Count() + 1)});
  if (titulo.Mensagem.Count() > 0)
    registros += "\r\n" + MontarRegistro(kRegMensagem400Caixa,
                                         {"2", inscricao, doc, agencia4, codigo, "", modalidade, nossoNumero, "",
                                          "01", ocorrencia, "", "104", LinhasMensagem(titulo.Mensagem, 1, 6), "",
                                          std::to_string(remessa.Count() + 2)});
  // Both records are built before either is appended: a refusal appends nothing.
  std::string email;
  if (!s.Email.empty())
    email = MontarRegistro(kRegEmail400, {"302", Documento(s.CNPJCPF), agencia4, rtl::PadRight(codigo, 7, '0'), "",
                                          s.Email, "",
                                          std::to_string(remessa.Count() + (titulo.Mensagem.Count() > 0 ? 3 : 2))});
  rtl::TStringList novos;
  novos.SetText(rtl::UpperCase(registros));
  remessa.AddStrings(novos);
  if (!email.empty()) remessa.Add(rtl::UpperCase(email));
}

void TRUViCaixaEconomica::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400Caixa, {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViCaixaEconomica::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Coluna(header, 1, 3) != "104") NaoERetorno(boleto, fpNome);
  const std::string nome = TextoTrim(header, 73, 102);
  const std::string agencia = TextoTrim(header, 53, 57);
  const bool conta6 = Coluna(header, 164, 166) == "047";
  const std::string conta = conta6 ? TextoTrim(header, 59, 64) : TextoTrim(header, 59, 63);
  const std::string digitoConta = conta6 ? Texto(header, 65, 65) : Texto(header, 64, 64);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));

  const std::string_view lote = retorno[1];
  boleto.DataArquivo = Data(retorno, lote, 192, 194, 198, 2);
  boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 206, 2);
  TRUViCedente& cedente = Cedente();
  cedente.TipoInscricao = Coluna(header, 18, 18) == "1" ? pFisica : pJuridica;
  const std::string documento = cedente.TipoInscricao == pJuridica ? rtl::Trim(rtl::RightStr(Texto(lote, 19, 33), 14))
                                                                    : rtl::Trim(rtl::RightStr(Texto(lote, 23, 33), 11));
  ValidarDadosRetorno(agencia, conta + digitoConta, true, documento);
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = nome;
    DocumentoCedenteRetorno(documento);
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = "0";
    cedente.SetConta(conta);
    cedente.ContaDigito = digitoConta;
    cedente.CodigoCedente = conta + digitoConta;
    cedente.TipoInscricao = Coluna(lote, 18, 18) == "1" ? pFisica : pJuridica;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViTitulo* titulo = nullptr;
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view segmento = Coluna(linha, 14, 14);
    if (segmento == "T") {
      TRUViTitulo& t = boleto.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = TextoTrim(linha, 106, 130);
      t.NumeroDocumento = Texto(linha, 59, 69);
      const std::string_view codigo = Coluna(linha, 16, 17);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17)));
      const std::string_view pessoa = Coluna(linha, 133, 133);
      if (pessoa == "1")
        t.Sacado.Pessoa = pFisica;
      else if (pessoa == "2")
        t.Sacado.Pessoa = pJuridica;
      else if (pessoa.empty() || pessoa[0] < '3' || pessoa[0] > '9')
        t.Sacado.Pessoa = pOutras;
      t.Sacado.CNPJCPF = Texto(linha, 134, 148);
      t.Sacado.NomeSacado = Texto(linha, 149, 188);
      t.SetVencimento(Data(retorno, linha, 74, 76, 80, 2));
      t.SetValorDocumento(Valor(linha, 82, 96));
      t.ValorDespesaCobranca = Valor(linha, 199, 213);
      t.SetNossoNumero(std::string(Coluna(linha, 42, 56)));
      const int modalidade = static_cast<int>(Inteiro(linha, 40, 41));
      t.SetCarteira(modalidade != 0 ? CodigoModalidadeToCarteira(modalidade) : "");
      if (codigo == "06" || codigo == "09" || codigo == "17") {
        t.CodigoLiquidacao = Texto(linha, 214, 215);
        t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(static_cast<int>(Inteiro(linha, 214, 215)));
        const int64_t forma = Inteiro(linha, 216, 217);
        t.Liquidacao.FormaPagto = forma == 1 ? "Dinheiro" : forma == 2 ? "Cheque" : "";
      }
      if (codigo == "02" || codigo == "03" || codigo == "26" || codigo == "30") {
        const int motivo = static_cast<int>(Inteiro(linha, 214, 215));
        if (motivo != 0) {
          t.MotivoRejeicaoComando.Add(std::to_string(motivo));
          t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
        }
      }
      const int bancoLiquidacao = static_cast<int>(Inteiro(linha, 97, 99, -1));
      t.Liquidacao.Banco = bancoLiquidacao == 0 ? 104 : bancoLiquidacao;
      t.Liquidacao.Agencia = Texto(linha, 100, 104);
      t.Liquidacao.Origem.clear();
    } else if (segmento == "U" && titulo) {
      TRUViTitulo& t = *titulo;
      if (Inteiro(linha, 138, 143) != 0) t.DataOcorrencia = Data(retorno, linha, 138, 140, 142, 4);
      if (Inteiro(linha, 146, 151) != 0) t.DataCredito = Data(retorno, linha, 146, 148, 150, 4);
      LerValoresSegmentoU(linha, t);
    } else if (segmento == "W" && titulo) {
      const std::string motivo = Texto(linha, 29, 30);
      titulo->MotivoRejeicaoComando.Add(motivo);
      titulo->DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(
          CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 16, 17))), rtl::StrToInt(motivo)));
    }
  }
}

void TRUViCaixaEconomica::LerRetorno400(const TLinhasRetorno& retorno) {
  fpTamanhoMaximoNossoNum = 15;
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != 104) NaoERetorno(boleto, fpNome);
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = Texto(header, 27, 30);
  const std::string codigo = TextoTrim(header, 31, 37);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 390, 394));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  ValidarDadosRetorno(agencia, codigo, true);
  TRUViCedente& cedente = Cedente();
  if (boleto.LeCedenteRetorno) {
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.CodigoCedente = codigo;
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (linha.empty() || (linha[0] != '1' && linha[0] != '7')) continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 32, 56);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    const int modalidade = static_cast<int>(Inteiro(linha, 57, 58));
    t.SetCarteira(modalidade != 0 ? CodigoModalidadeToCarteira(modalidade) : "");
    t.SetNossoNumero(std::string(Coluna(linha, 59, 73)));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.DataCredito = Data(retorno, linha, 294, 296, 298, 2);
    if (t.OcorrenciaOriginal.Tipo == toRetornoRegistroRecusado) {
      const int motivo = static_cast<int>(Inteiro(linha, 80, 81));
      if (motivo != 0) {
        t.MotivoRejeicaoComando.Add(std::to_string(motivo));
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, motivo));
      }
    }
  }
  fpTamanhoMaximoNossoNum = 15;
}

}  // namespace boleto
