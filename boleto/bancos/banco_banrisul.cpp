#include "boleto/bancos/banco_banrisul.h"

#include <cstdint>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences ("Banrisul - Cobrança CNAB 240" note C044, "CNAB 400" positions
// 109-110). The descriptions are the layout's own, for the common codes too.
constexpr TOcorrenciaBanco kOcorrencias240Banrisul[] = {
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

constexpr TOcorrenciaBanco kOcorrencias400Banrisul[] = {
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

constexpr TOcorrenciaBanco kOcorrenciasComunsBanrisul[] = {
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

constexpr TTabelaOcorrencias kOcorrenciasBanrisul{
    .Cnab240 = kOcorrencias240Banrisul,
    .Cnab400 = kOcorrencias400Banrisul,
    .Comum = kOcorrenciasComunsBanrisul,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
    .DescricaoNaoListada400 = "Outras ocorrências",
};

// Movement codes read back; they are written with the FEBRABAN codes.
constexpr TOcorrenciaBanco kMovimentosBanrisul[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaSustarProtesto),
    Ocorrencia(16, toRemessaAlterarNumeroDiasProtesto),
};

constexpr TTabelaOcorrencias kMovimentosLidosBanrisul{
    .Comum = kMovimentosBanrisul,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosBanrisul{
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
    .Ocorrencias = &kOcorrenciasBanrisul,
    .MovimentosLidos = &kMovimentosLidosBanrisul,
};

// Motives of refused entries, instructions and changes (note C047 of the CNAB 240 manual).
constexpr TMotivo kRejeicaoBanrisul[] = {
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

constexpr TMotivo kLiquidacaoBanrisul[] = {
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

TRUViBanrisul::TRUViBanrisul(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBanrisul) {}

std::string TRUViBanrisul::CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito) {
  return DigitosASBACE(fpModulo, chaveASBACESemDigito);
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
      m = ProcurarMotivo(kRejeicaoBanrisul, motivo);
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
      m = ProcurarMotivo(kLiquidacaoBanrisul, motivo);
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

// --- CNAB 240 and 400 -------------------------------------------------------------------

namespace boleto {

namespace {

// File header, CNAB 240 — "Banrisul — Cobrança, layout de arquivo CNAB 240", versões 040 e 103.
constexpr TCampoCnab kHeaderArquivo240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 45, '9', "Código do convênio no banco"},
    {46, 52, 'X', "Uso exclusivo do banco"},
    {53, 53, '9', "Uso exclusivo do banco"},
    {54, 57, '9', "Agência mantenedora da conta"},
    {58, 58, 'X', "Dígito verificador da agência"},
    {59, 70, '9', "Número da conta corrente"},
    {71, 71, 'X', "Dígito verificador da conta"},
    {72, 72, 'X', "Dígito verificador da agência/conta"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 157, '9', "Data e hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 240, 'X', "Uso reservado do banco, da empresa e FEBRABAN"},
};

// Batch header, CNAB 240 — same manual.
constexpr TCampoCnab kHeaderLote240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 46, '9', "Código do convênio no banco"},
    {47, 53, 'X', "Uso exclusivo do banco"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, 'X', "Dígito verificador da agência"},
    {60, 71, '9', "Número da conta corrente"},
    {72, 72, 'X', "Dígito verificador da conta"},
    {73, 73, 'X', "Dígito verificador da agência/conta"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 183, 'X', "Mensagens 1 e 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, 'X', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment P, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoP240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'X', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 47, '9', "Identificação do título no banco"},
    {48, 57, 'X', "Uso exclusivo do banco"},
    {58, 58, '9', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, '9', "Tipo de documento"},
    {61, 61, '9', "Identificação da emissão do boleto"},
    {62, 62, 'X', "Identificação da distribuição"},
    {63, 77, 'X', "Número do documento de cobrança"},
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
    {224, 224, 'X', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso livre banco/empresa"},
};

// Segment Q, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoQ240Banrisul[] = {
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
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 240, 'X', "Nosso número no banco correspondente e uso FEBRABAN"},
};

// Segment R, CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoR240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/percentual a ser concedido"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/percentual a ser concedido"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 179, 'X', "Informação ao pagador e mensagens 3 e 4"},
    {180, 240, 'X', "Débito automático e uso FEBRABAN"},
};

// Segment Y-04 (PIX), CNAB 240 — same manual.
constexpr TCampoCnab kSegmentoYPix240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 19, '9', "Identificação do registro opcional"},
    {20, 80, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {81, 81, '9', "Tipo de chave"},
    {82, 240, 'X', "Chave e identificação do QR Code"},
};

// Segment Y-52 (NF-e), CNAB 240 — same manual, layout 103.
constexpr TCampoCnab kSegmentoYNFe240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 19, '9', "Identificação do registro opcional"},
    {20, 34, 'X', "Número da nota fiscal 1"},
    {35, 49, '9', "Valor da nota fiscal 1"},
    {50, 57, '9', "Data de emissão da nota fiscal 1"},
    {58, 101, 'X', "Chave de acesso DANFE da nota fiscal 1"},
    {102, 116, 'X', "Número da nota fiscal 2"},
    {117, 131, '9', "Valor da nota fiscal 2"},
    {132, 139, '9', "Data de emissão da nota fiscal 2"},
    {140, 183, 'X', "Chave de acesso DANFE da nota fiscal 2"},
    {184, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerLote240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros no lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança"},
    {30, 46, '9', "Valor total dos títulos em carteiras"},
    {47, 240, 'X', "Totais das outras carteiras e uso FEBRABAN"},
};

// File trailer, CNAB 240 — same manual.
constexpr TCampoCnab kTrailerArquivo240Banrisul[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 35, '9', "Quantidade de contas para conciliação"},
    {36, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Header (type 0), CNAB 400 — "Banrisul — Cobrança, layout de arquivo CNAB 400".
constexpr TCampoCnab kHeader400Banrisul[] = {
    {1, 1, '9', "Código do registro"},
    {2, 2, '9', "Código da remessa"},
    {3, 9, 'X', "Literal de transmissão"},
    {10, 26, 'X', "Brancos"},
    {27, 39, '9', "Código do beneficiário"},
    {40, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome do beneficiário"},
    {77, 87, 'X', "Código e nome do banco"},
    {88, 94, 'X', "Brancos"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos e códigos de serviço"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Transaction record (type 1), CNAB 400 — same manual.
constexpr TCampoCnab kDetalhe400Banrisul[] = {
    {1, 1, '9', "Código do registro"},
    {2, 17, 'X', "Brancos"},
    {18, 30, '9', "Código do beneficiário"},
    {31, 37, 'X', "Brancos"},
    {38, 62, 'X', "Identificação do título para o beneficiário"},
    {63, 70, 'Z', "Nosso número"},
    {71, 72, '9', "Dígitos do nosso número"},
    {73, 104, 'X', "Mensagem no bloqueto"},
    {105, 107, 'X', "Brancos"},
    {108, 108, 'X', "Tipo de carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, 'X', "Brancos"},
    {148, 149, '9', "Tipo de documento"},
    {150, 150, 'X', "Código de aceite"},
    {151, 156, '9', "Data de emissão do título"},
    {157, 158, 'B', "Primeira instrução"},
    {159, 160, 'B', "Segunda instrução"},
    {161, 161, 'X', "Código de mora"},
    {162, 173, '9', "Valor ao dia ou taxa mensal de juros"},
    {174, 179, '9', "Data para concessão do desconto"},
    {180, 192, '9', "Valor do desconto a ser concedido"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 269, 'X', "Nome do pagador"},
    {270, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 321, 'X', "Brancos"},
    {322, 324, '9', "Taxa de multa após o vencimento"},
    {325, 326, '9', "Número de dias para a multa após o vencimento"},
    {327, 334, 'Z', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 369, 'X', "Taxa ao dia para pagamento antecipado e brancos"},
    {370, 371, '9', "Número de dias para protesto ou devolução automática"},
    {372, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same manual.
constexpr TCampoCnab kTrailer400Banrisul[] = {
    {1, 1, '9', "Código do registro"},
    {2, 27, 'X', "Brancos"},
    {28, 40, '9', "Valor total dos títulos"},
    {41, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosBanrisul[] = {
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivo240Banrisul},
    {"Header de lote", 240, Marca240('1'), kHeaderLote240Banrisul},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoP240Banrisul},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQ240Banrisul},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoR240Banrisul},
    {"Segmento Y-04", 240, Marca240('3', 'Y', 19, '4'), kSegmentoYPix240},
    {"Segmento Y-52", 240, Marca240('3', 'Y', 19, '2'), kSegmentoYNFe240},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLote240Banrisul},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivo240Banrisul},
    {"Header", 400, Marca400('0'), kHeader400Banrisul},
    {"Transação", 400, Marca400('1'), kDetalhe400Banrisul},
    {"Trailer", 400, Marca400('9'), kTrailer400Banrisul},
};
const TRegistroCnab& kRegHeaderArquivo240Banrisul = kRegistrosBanrisul[0];
const TRegistroCnab& kRegHeaderLote240Banrisul = kRegistrosBanrisul[1];
const TRegistroCnab& kRegP240Banrisul = kRegistrosBanrisul[2];
const TRegistroCnab& kRegQ240Banrisul = kRegistrosBanrisul[3];
const TRegistroCnab& kRegR240Banrisul = kRegistrosBanrisul[4];
const TRegistroCnab& kRegYPix240 = kRegistrosBanrisul[5];
const TRegistroCnab& kRegYNFe240 = kRegistrosBanrisul[6];
const TRegistroCnab& kRegTrailerLote240Banrisul = kRegistrosBanrisul[7];
const TRegistroCnab& kRegTrailerArquivo240Banrisul = kRegistrosBanrisul[8];
const TRegistroCnab& kRegHeader400Banrisul = kRegistrosBanrisul[9];
const TRegistroCnab& kRegDetalhe400Banrisul = kRegistrosBanrisul[10];
const TRegistroCnab& kRegTrailer400Banrisul = kRegistrosBanrisul[11];

constexpr std::string_view kSequenciaPendente = "*****";

// Movement codes written in the remittance, CNAB 240 and 400.
std::string Movimento(TRUViTipoOcorrencia tipo, bool cnab240) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    default: break;
  }
  if (cnab240) {
    switch (tipo) {
      case toRemessaAlterarJurosMora: return "12";
      case toRemessaAlterarMulta: return "14";
      case toRemessaCancelarInstrucaoProtestoBaixa: return "18";
      case toRemessaCancelarInstrucaoProtesto: return "19";
      case toRemessaOutrasOcorrencias: return "31";
      default: return "01";
    }
  }
  switch (tipo) {
    case toRemessaSustarProtesto: return "10";
    case toRemessaAlterarNumeroDiasProtesto: return "16";
    default: return "01";
  }
}

// An amount written with two decimals and the separator dropped: half away from zero.
std::string DuasCasas(long double v) { return std::to_string(rtl::Round(rtl::RoundHalfAwayFromZero(v, 2) * 100)); }

std::string InscricaoBanrisul(const TRUViCedente& c) { return c.TipoInscricao == pFisica ? "1" : "2"; }

[[noreturn]] void NaoERetornoBanrisul(const TRUViBoleto& boleto, const std::string& banco) {
  throw rtl::Exception("\"" + boleto.NomeArqRetorno + "\" não é um arquivo de retorno do(a) " + rtl::UpperCase(banco));
}

std::string FalhaLeitura(const TRUViBoleto& boleto, const std::string& banco) {
  return "Não foi possível realizar a leitura do arquivo de retorno \"" + boleto.NomeArqRetorno + "\" do(a) " +
         rtl::UpperCase(banco);
}

}  // namespace

std::span<const TRegistroCnab> TRUViBanrisul::RegistrosCnab() const { return kRegistrosBanrisul; }

std::string TRUViBanrisul::DefineEspecieDoc(TRUViTitulo& titulo) {
  struct TEspecie {
    std::string_view sigla, codigo;
  };
  static constexpr TEspecie kEspecies[] = {{"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"},
                                           {"LC", "07"}, {"NP", "12"},  {"PC", "22"}, {"CC", "31"},
                                           {"BDP", "32"}, {"OUTROS", "99"}};
  const std::string especie = rtl::Trim(titulo.EspecieDoc);
  for (const TEspecie& e : kEspecies)
    if (e.sigla == especie) return std::string(e.codigo);
  return "02";
}

std::string TRUViBanrisul::GerarRegistroHeader240(int numeroRemessa) {
  FiQtdSegmentoR = 0;
  FiQtdSegmentoY = 0;
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime agora = Agora();
  const std::string remessa = std::to_string(numeroRemessa);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  return MontarRegistro(kRegHeaderArquivo240Banrisul,
                        {"041", "0000", "0", "", InscricaoBanrisul(c), Documento(c.CNPJCPF()), rtl::OnlyNumber(c.Convenio), "",
                         "0", agencia, c.AgenciaDigito, conta, c.ContaDigito, "", c.NomeCedente,
                         rtl::UpperCase(fpNome), "", "1", rtl::FormatDateTime("ddmmyyyyhhnnss", agora), remessa,
                         std::to_string(fpLayoutVersaoArquivo), "00000", ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Banrisul,
                        {"041", "0001", "1", "R", "01", FormaNova() ? "" : "00", std::to_string(fpLayoutVersaoLote), "",
                         InscricaoBanrisul(c), Documento(c.CNPJCPF()),
                         FormaNova() ? Documento(c.Convenio) : rtl::OnlyNumber(c.Convenio), "", agencia,
                         c.AgenciaDigito, conta, c.ContaDigito, "", c.NomeCedente, "", remessa,
                         DataCnab(agora, "ddmmyyyy"), FormaNova() ? "" : "00000000", ""});
}

std::string TRUViBanrisul::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const bool nova = FormaNova();
  const rtl::TDateTime venc = titulo.Vencimento();
  const std::string movimento = Movimento(titulo.OcorrenciaOriginal.Tipo, true);

  // Interest: code, date and amount.
  std::string codigoJuros = "0", dataJuros, valorJuros;
  if (!nova) {
    if (titulo.DataMoraJuros != 0) {
      codigoJuros = "1";
      dataJuros = DataCnab(titulo.DataMoraJuros, "ddmmyyyy");
      valorJuros = DuasCasas(titulo.ValorMoraJuros);
    }
  } else if (titulo.CaracTitulo == tcDescontada) {
    codigoJuros = "3";
  } else {
    const int codigo = InteiroDef(titulo.CodigoMora(), 3);
    if (titulo.ValorMoraJuros > 0 && (codigo == 1 || codigo == 2)) {
      if (codigo == 2 && titulo.ValorMoraJuros > 99.99)
        throw rtl::Exception("Percentual ValorMoraJuros não pode ser maior que 99,99% !");
      codigoJuros = std::to_string(codigo);
      dataJuros = DataCnab(titulo.DataMoraJuros, "ddmmyyyy");
      valorJuros = DuasCasas(titulo.ValorMoraJuros);
    } else {
      codigoJuros = "3";
    }
  }

  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  std::string protesto = "000";
  if (nova && titulo.CodigoNegativacao == cnNaoProtestar) {
    protesto = "300";
  } else if (titulo.DataProtesto != 0) {
    const std::string dias = std::to_string(DiasEntre(venc, titulo.DataProtesto));
    if (dias != "0") protesto = "1" + dias;
  }

  const std::string instrucao2 = rtl::Trim(titulo.Instrucao2);
  if (!instrucao2.empty() && instrucao2 != "0" && instrucao2 != "1" && instrucao2 != "2")
    throw rtl::Exception("Código de Baixa/Devolução informado incorretamente!");
  if (instrucao2.empty())
    titulo.Instrucao2 = titulo.DataBaixa != 0 && rtl::DateOf(titulo.DataBaixa) > rtl::DateOf(venc) ? "1" : " ";

  std::string contrato = "0000000000";
  if (nova) contrato = titulo.CaracTitulo == tcSimples ? "805076" : titulo.CaracTitulo == tcDescontada ? "603015" : "";
  const std::string distribuicao = !nova                           ? "0"
                                   : !c.PIX.Chave.empty()          ? "P"
                                   : c.IdentDistribuicao == tbClienteDistribui ? "2"
                                                                               : "1";
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string conta = rtl::OnlyNumber(c.Conta());
  const std::string seq(kSequenciaPendente);

  std::string registros = MontarRegistro(
      kRegP240Banrisul,
      {"041", "0001", "3", seq, "P", "", movimento, agencia, c.AgenciaDigito, conta, c.ContaDigito, "",
       rtl::OnlyNumber(MontarCampoNossoNumero(titulo)), "", DefineCaracTitulo(titulo), "1", nova ? "1" : "0",
       c.ResponEmissao == tbCliEmite ? "2" : "1", distribuicao, titulo.NumeroDocumento, DataCnab(venc, "ddmmyyyy"),
       DuasCasas(titulo.ValorDocumento().ToExtended()), "00000", "0", DefineEspecieDoc(titulo),
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataProcessamento, "ddmmyyyy"), codigoJuros, dataJuros,
       valorJuros, !desconto ? "0" : titulo.DataDesconto != 0 ? "1" : "3",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "", desconto ? Centavos(titulo.ValorDesconto) : "",
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, protesto.substr(0, 1), protesto.substr(1),
       rtl::Trim(titulo.Instrucao2),
       titulo.DataBaixa != 0 ? std::to_string(DiasEntre(venc, titulo.DataBaixa)) : "   ", "09", contrato,
       nova ? "1" : ""});

  const TRUViSacado& s = titulo.Sacado;
  // A payer kind the layout has no code for takes the FEBRABAN code: "9" other, "0" none.
  const char* pessoa = s.Pessoa == pFisica ? "1" : s.Pessoa == pJuridica ? "2" : s.Pessoa == pOutras ? "9" : "0";
  registros += "\r\n" + MontarRegistro(kRegQ240Banrisul, {"041", "0001", "3", seq, "Q", "", movimento, pessoa,
                                                  Documento(s.CNPJCPF), s.NomeSacado,
                                                  s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro,
                                                  rtl::StringReplace(s.CEP, "-", "", rtl::rfReplaceAll), s.Cidade, s.UF,
                                                  "", "", "", "000", ""});
  int segmentosR = 0, segmentosY = 0;
  if (titulo.PercentualMulta > 0) {
    const std::string multa = titulo.MultaValorFixo ? Centavos(titulo.PercentualMulta)
                                                    : std::to_string(rtl::Round(titulo.PercentualMulta * 10.0L)) + "0";
    const std::string fim = nova ? std::string(20, ' ') + "00000000" + "000" + "00000" + " " + std::string(12, '0') +
                                       "  " + "0" + std::string(9, ' ')
                                 : std::string("000") + "0000" + std::string(13, '0') + "00000000" + std::string(33, ' ');
    registros += "\r\n" + MontarRegistro(kRegR240Banrisul, {"041", "0001", "3", seq, "R", "", movimento, "0", "", "", "0", "", "",
                                                    titulo.MultaValorFixo ? "1" : "2",
                                                    DataCnab(titulo.DataMulta, "ddmmyyyy"), multa, "", fim});
    ++segmentosR;
  }
  if (!c.PIX.Chave.empty()) {
    registros += "\r\n" + MontarRegistro(kRegYPix240, {"041", "0001", "3", seq, "Y", "", movimento, "04", "", "5", ""});
    ++segmentosY;
  }
  if (nova && titulo.ListaDadosNFe.Count() > 0 && titulo.ListaDadosNFe.Items(0).ValorNFe > rtl::Currency(0)) {
    const TRUViDadosNFe& n1 = titulo.ListaDadosNFe.Items(0);
    const bool segunda = titulo.ListaDadosNFe.Count() > 1;
    const TRUViDadosNFe* n2 = segunda ? &titulo.ListaDadosNFe.Items(1) : nullptr;
    registros += "\r\n" + MontarRegistro(
                              kRegYNFe240,
                              {"041", "0001", "3", seq, "Y", "", movimento, "52", n1.NumNFe, Centavos(n1.ValorNFe),
                               DataCnab(n1.EmissaoNFe, "ddmmyyyy"), n1.ChaveNFe, segunda ? n2->NumNFe : "",
                               segunda ? Centavos(n2->ValorNFe) : "", segunda ? DataCnab(n2->EmissaoNFe, "ddmmyyyy") : "",
                               segunda ? n2->ChaveNFe : std::string(44, '0'), ""});
    ++segmentosY;
  }
  FiQtdSegmentoR += segmentosR;
  FiQtdSegmentoY += segmentosY;
  return registros;
}

std::string TRUViBanrisul::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  int64_t total = 0;
  int sequencia = 0;
  for (int i = 0; i < remessa.Count(); ++i) {
    std::string entrada = remessa[i];
    if (Coluna(entrada, 14, 14) == "P") total += Inteiro(entrada, 86, 100);
    bool mudou = false;
    for (std::size_t p = entrada.find(kSequenciaPendente); p != std::string::npos;
         p = entrada.find(kSequenciaPendente, p + kSequenciaPendente.size())) {
      entrada.replace(p, kSequenciaPendente.size(), rtl::IntToStrZero(++sequencia, 5));
      mudou = true;
    }
    if (mudou) remessa.Set(i, entrada);
  }
  const int n = remessa.Count();
  const int registros = 2 * n + FiQtdSegmentoR + FiQtdSegmentoY;
  FiQtdSegmentoR = 0;
  FiQtdSegmentoY = 0;
  const std::string fim = fpLayoutVersaoLote >= 60 ? std::string(69, '0') + std::string(125, ' ')
                                                   : std::string(77, '0') + std::string(117, ' ');
  return MontarRegistro(kRegTrailerLote240Banrisul, {"041", "0001", "5", "", std::to_string(registros), std::to_string(n - 1),
                                             std::to_string(total), fim}) +
         "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Banrisul,
                        {"041", "9999", "9", "", "000001", std::to_string(registros + 2), "000000", ""});
}

void TRUViBanrisul::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  TotalTitulosCNAB400 = 0;
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400Banrisul, {"0", "1", "REMESSA", "",
                      rtl::Copy(rtl::Trim(c.Agencia()), 1, 4) + rtl::OnlyNumber(c.CodigoCedente), "", c.NomeCedente,
                      "041BANRISUL", "", DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBanrisul::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const rtl::TDateTime venc = titulo.Vencimento();
  const auto depois = [&](rtl::TDateTime d) { return d != 0 && rtl::DateOf(d) > rtl::DateOf(venc); };
  if (titulo.CodigoMora().empty()) titulo.SetCodigoMora("0");
  if (depois(titulo.DataProtesto)) {
    if (rtl::Trim(titulo.Instrucao1).empty()) titulo.Instrucao1 = "09";
  } else if (depois(titulo.DataBaixa)) {
    if (rtl::Trim(titulo.Instrucao1).empty()) titulo.Instrucao1 = "15";
  } else {
    titulo.Instrucao1 = "23";
  }
  if (titulo.PercentualMulta > 0 && rtl::Trim(titulo.Instrucao2).empty()) titulo.Instrucao2 = "18";

  const std::string carteira = titulo.CaracTitulo == tcVinculada ? "C" : titulo.CaracTitulo == tcVendor ? "F" : "1";
  const std::string emissao = c.ResponEmissao == tbBancoEmite     ? "06"
                              : c.ResponEmissao == tbBancoReemite ? "04"
                                                                  : "08";
  const TRUViSacado& s = titulo.Sacado;
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const std::string nossoNumero = titulo.NossoNumero();
  const std::string dias = depois(titulo.DataProtesto) ? std::to_string(DiasEntre(venc, titulo.DataProtesto))
                           : depois(titulo.DataBaixa)  ? std::to_string(DiasEntre(venc, titulo.DataBaixa))
                                                       : "  ";
  const auto seMaior = [](rtl::Currency v, int largura) {
    return v > rtl::Currency(0) ? Centavos(v) : std::string(static_cast<std::size_t>(largura), ' ');
  };
  const std::string registro = MontarRegistro(
      kRegDetalhe400Banrisul,
      {"1", "", rtl::Copy(rtl::Trim(c.Agencia()), 1, 4) + rtl::OnlyNumber(c.CodigoCedente), "", titulo.SeuNumero,
       nossoNumero, CalculaDigitosChaveASBACE(ZerosEsquerda(nossoNumero, 8)),
       titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "", "", carteira, Movimento(titulo.OcorrenciaOriginal.Tipo, false),
       titulo.NumeroDocumento, DataCnab(venc, "ddmmyy"), Centavos(titulo.ValorDocumento()), "041", "", emissao,
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), rtl::Trim(titulo.Instrucao1),
       rtl::Trim(titulo.Instrucao2), rtl::Trim(titulo.CodigoMora()),
       titulo.ValorMoraJuros > 0 ? Centavos(titulo.ValorMoraJuros) : std::string(12, ' '),
       titulo.DataDesconto != 0 ? DataCnab(titulo.DataDesconto, "ddmmyy") : "      ", seMaior(titulo.ValorDesconto, 13),
       seMaior(titulo.ValorIOF, 13), seMaior(titulo.ValorAbatimento, 13), pessoa, Documento(s.CNPJCPF), s.NomeSacado, "",
       s.Logradouro + " " + s.Numero + " " + s.Complemento, "",
       titulo.PercentualMulta > 0 ? std::to_string(rtl::Round(titulo.PercentualMulta * 10.0L)) : "   ",
       depois(titulo.DataMoraJuros) ? std::to_string(DiasEntre(venc, titulo.DataMoraJuros)) : "00",
       rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, "", dias, "", std::to_string(remessa.Count() + 1)});
  TotalTitulosCNAB400 += titulo.ValorDocumento();
  remessa.Add(rtl::UpperCase(registro));
}

void TRUViBanrisul::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegTrailer400Banrisul, {"9", "", Centavos(TotalTitulosCNAB400), "",
                                              std::to_string(remessa.Count() + 1)}));
}

void TRUViBanrisul::LerRetorno240(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (rtl::StrToInt(std::string(Coluna(header, 1, 3))) != 41) NaoERetornoBanrisul(boleto, fpNome);
  const std::string nome = TextoTrim(header, 73, 102);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 158, 163));
  boleto.DataArquivo = Data(retorno, header, 144, 146, 148, 4);
  const std::string_view lote = retorno[1];
  const std::string convenio = TextoTrim(lote, 34, 46);
  const std::string agencia = TextoTrim(lote, 54, 58);
  const std::string digitoAgencia = TextoTrim(lote, 59, 59);
  const std::string conta = TextoTrim(lote, 60, 71);
  const std::string digitoConta = TextoTrim(lote, 72, 72);
  boleto.DataCreditoLanc = Data(retorno, lote, 200, 202, 204, 4);
  const std::string documento = Documento(Texto(lote, 20, 33));

  TRUViCedente& cedente = Cedente();
  try {
    ValidarDadosRetorno(agencia, conta, false, documento);
    cedente.NomeCedente = nome;
    // The kind first: the document setter reads it to tell a CPF from a CNPJ.
    cedente.TipoInscricao = Coluna(header, 18, 18) == "1" ? pFisica : pJuridica;
    DocumentoCedenteRetorno(documento);
    cedente.Convenio = convenio;
    cedente.SetAgencia(agencia);
    cedente.AgenciaDigito = digitoAgencia;
    cedente.SetConta(conta);
    cedente.ContaDigito = digitoConta;
  } catch (const rtl::Exception& e) {
    throw rtl::Exception(FalhaLeitura(boleto, fpNome) + "\r\n" + e.Message);
  }

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  std::string falhas;
  for (int i = 2; i < retorno.Count() - 3; ++i) {
    const std::string_view t = retorno[i];
    if (Coluna(t, 14, 14) != "T") continue;
    try {
      const std::string_view u = retorno[i + 1];
      TRUViTitulo& titulo = boleto.CriarTituloNaLista();
      const std::string_view pessoa = Coluna(t, 133, 133);
      titulo.Sacado.Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
      titulo.Sacado.CNPJCPF = pessoa == "1" ? TextoTrim(t, 138, 148) : pessoa == "2" ? TextoTrim(t, 135, 148) : TextoTrim(t, 134, 148);
      titulo.Sacado.NomeSacado = TextoTrim(t, 149, 188);
      titulo.NumeroDocumento = TextoTrim(t, 59, 73);
      const std::string seuNumero = TextoTrim(t, 106, 130);
      titulo.SeuNumero = seuNumero.empty() ? titulo.NumeroDocumento : seuNumero;
      titulo.SetCarteira(Texto(t, 58, 58));
      titulo.SetNossoNumero(TextoTrim(t, 38, 37 + fpTamanhoMaximoNossoNum));
      titulo.SetVencimento(Data(retorno, t, 74, 76, 78, 4));
      titulo.SetValorDocumento(Valor(t, 82, 96));
      titulo.ValorDespesaCobranca = Valor(t, 199, 213);
      const std::string_view codigo = Coluna(t, 16, 17);
      titulo.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo == "AB" ? 999 : static_cast<int>(Inteiro(t, 16, 17)));
      for (int coluna = 214; coluna <= 222; coluna += 2) {
        const std::string motivo = Texto(t, coluna, coluna + 1);
        if (motivo == "  " || motivo.empty()) continue;
        titulo.MotivoRejeicaoComando.Add(motivo);
        titulo.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(titulo.OcorrenciaOriginal.Tipo, rtl::Trim(motivo)));
      }
      LerValoresSegmentoU(u, titulo);
      titulo.DataOcorrencia = Data(retorno, u, 138, 140, 142, 4);
      titulo.DataCredito = Data(retorno, u, 146, 148, 150, 4);
      if (i + 2 < retorno.Count() && Coluna(retorno[i + 2], 14, 14) == "Y") {
        const std::string_view y = retorno[i + 2];
        const std::string url = TextoTrim(y, 82, 158);
        if (!url.empty()) titulo.QrCode.PIXQRCodeDinamico(url, TextoTrim(y, 159, 193), titulo);
      }
    } catch (const rtl::Exception& e) {
      falhas += " - Linhas " + std::to_string(i) + " e " + std::to_string(i + 1) + ": " + e.Message + "\r\n";
    }
  }
  if (!falhas.empty())
    throw rtl::Exception(FalhaLeitura(boleto, fpNome) + "\r\nNo arquivo de retorno \"" + boleto.NomeArqRetorno +
                         "\", não foi possível realizar a leitura do(s) seguinte(s) título(s):\r\n" + falhas);
}

void TRUViBanrisul::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (rtl::StrToInt(std::string(Coluna(header, 77, 79))) != 41) NaoERetornoBanrisul(boleto, fpNome);
  // Own numbers come with their two check digits; the bank's size is back when reading ends.
  struct TRestaura {
    int& campo;
    int antes;
    ~TRestaura() { campo = antes; }
  } restaura{fpTamanhoMaximoNossoNum, fpTamanhoMaximoNossoNum};
  fpTamanhoMaximoNossoNum = 10;

  const std::string nome = TextoTrim(header, 47, 76);
  std::string agencia = TextoTrim(header, 27, 30);
  std::string conta = TextoTrim(header, 31, 39);
  if (rtl::OnlyNumber(agencia).size() + rtl::OnlyNumber(conta).size() == 12) {
    agencia = ZerosEsquerda(TextoTrim(header, 27, 29), 4);
    conta = TextoTrim(header, 30, 38);
  }
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 386, 394));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno &&
      (agencia != rtl::OnlyNumber(cedente.Agencia()) || conta != rtl::OnlyNumber(cedente.CodigoCedente)))
    throw rtl::Exception("Agência\\Conta do arquivo inválido");
  cedente.NomeCedente = nome;
  cedente.SetAgencia(agencia);
  cedente.SetConta(conta);
  cedente.SetCNPJCPF("");
  cedente.Convenio.clear();
  cedente.AgenciaDigito.clear();
  cedente.ContaDigito.clear();

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (linha.empty() || linha[0] != '1') continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SetNossoNumero(Texto(linha, 63, 72));
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    if (Inteiro(linha, 147, 152) != 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    if (ocorrencia == 3 || ocorrencia == 16 || ocorrencia == 18)
      for (int coluna = 383; coluna <= 391; coluna += 2) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (motivo == "  " || motivo.empty()) continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::Trim(motivo)));
      }
  }
}

}  // namespace boleto
