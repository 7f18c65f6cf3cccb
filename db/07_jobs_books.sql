-- One price and one stock rest of a material per day, and each employee once in a
-- brigade: the books refuse a second one, and these indexes keep it so for every writer.
DROP INDEX zv_element_prices_element;
CREATE UNIQUE INDEX zv_element_prices_element ON zv_element_prices (element_key, price_date);
DROP INDEX zv_element_rest_element;
CREATE UNIQUE INDEX zv_element_rest_element ON ZV_Element_Rest (element_key, Rest_date);
CREATE UNIQUE INDEX zv_brigade_lines_member ON zv_Brigade_lines (Brigade_key, element_key);
