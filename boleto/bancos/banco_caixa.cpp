#include "boleto/bancos/banco_caixa.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Occurrence codes of the return, "Leiaute de arquivo eletrônico padrão CNAB 240" (SIGCB),
// note C044, and of the CNAB 400 return, "Leiaute CNAB 400" (SIGCB), detail positions
// 109-110.
constexpr TOcorrenciaBanco kOcorrencias240[] = {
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

constexpr TOcorrenciaBanco kOcorrencias400[] = {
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

constexpr TTabelaOcorrencias kOcorrencias{
    .Cnab240 = kOcorrencias240,
    .Cnab400 = kOcorrencias400,
};

// Movement codes of the remittance (CNAB 240 segment P, note C004), one form for both
// layouts.
constexpr TOcorrenciaBanco kMovimentos[] = {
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

constexpr TTabelaOcorrencias kMovimentosRemessa{
    .Comum = kMovimentos,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDados{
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
    .Ocorrencias = &kOcorrencias,
    .MovimentosLidos = &kMovimentosRemessa,
    .MovimentosEscritos = &kMovimentosRemessa,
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

std::string Texto(const TMotivo* m) { return m ? std::string(m->Texto) : std::string(); }

}  // namespace

TRUViCaixaEconomica::TRUViCaixaEconomica(TRUViBanco& owner) : TRUViBancoClass(owner, kDados) {}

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
      return Texto(ProcurarMotivo(kRejeicao400, codMotivo));
    case toRetornoTarifaDeManutencaoDeTitulosVencidos:
      return Texto(ProcurarMotivo(kTarifaTituloVencido400, codMotivo));
    default:
      return "";
  }
}

std::string TRUViCaixaEconomica::CodigoLiquidacao_Descricao(int codigo) {
  return Texto(ProcurarMotivo(kCanaisLiquidacao, codigo));
}

}  // namespace boleto
